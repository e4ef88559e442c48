/*
 * Keeps each source's playback state and the device's list of sources in step. A control such as
 * Play or SetVolume stores the new state first and then goes through Changed, which reports to the
 * host's device, if it has one, once the source is awake. Tick drives the listed sources the other
 * way through AdvancePlayback, where a clip runs out without a report.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/ObjectHost.h"

namespace engine {

void AudioDevice::SourceChanged(AudioSource& source) {
    // Listed once however often it reports; a second entry would advance the source twice per
    // Tick.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioDevice::SourceDestroyed(AudioSource& source) { std::erase(sources_, &source); }

void AudioDevice::Tick(float realSeconds) {
    for (AudioSource* s : sources_) s->AdvancePlayback(realSeconds);
}

void AudioSource::Awake() {
    awake_ = true;
    if (playOnAwake)
        Play();
    else if (changedBeforeAwake_)
        Changed();
}

void AudioSource::OnDestroy() {
    if (AudioDevice* device = host().Find<AudioDevice>()) device->SourceDestroyed(*this);
}

void AudioSource::Changed() {
    if (!awake_) {
        changedBeforeAwake_ = true;
        return;
    }
    if (AudioDevice* device = host().Find<AudioDevice>()) device->SourceChanged(*this);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    Changed();
}

void AudioSource::SetPitch(float p) {
    pitch_ = p;
    Changed();
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    Changed();
}

void AudioSource::SetOutputGroup(AudioMixerGroupRef group) {
    outputAudioMixerGroup = std::move(group);
    Changed();
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    position_ = 0;
    // Raised before Changed, because a device can tell a new play from other changes by this
    // count.
    ++playCount_;
    Changed();
}

void AudioSource::Pause() {
    if (!playing_) return;
    paused_ = true;
    Changed();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Changed();
}

void AudioSource::Stop() {
    playing_ = paused_ = false;
    position_ = 0;
    Changed();
}

void AudioSource::AdvancePlayback(float realSeconds) {
    if (!playing_ || paused_ || !clip) return;
    // Only the size of the pitch counts: a negative one still moves forward, and 0 holds the
    // position.
    position_ += realSeconds * std::fabs(pitch_);
    if (position_ < clip->length) return;
    if (loop && clip->length > 0) {
        // Keeps the overshoot: a 2 s clip at 2.25 goes on from 0.25.
        position_ = std::fmod(position_, clip->length);
    } else {
        playing_ = false;
        position_ = 0;
    }
}

}  // namespace engine
