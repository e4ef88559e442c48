#include "engine/audio/SilentAudioDevice.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void SilentAudioDevice::SourceChanged(AudioSource& source) {
    AudioDevice::SourceChanged(source);
    // A play is a change that raised the source's play count.
    for (auto& [s, count] : seenPlayCounts_) {
        if (s != &source) continue;
        if (count != source.playCount()) {
            count = source.playCount();
            Record(source);
        }
        return;
    }
    seenPlayCounts_.emplace_back(&source, source.playCount());
    if (source.playCount() > 0) Record(source);
}

void SilentAudioDevice::SourceDestroyed(AudioSource& source) {
    AudioDevice::SourceDestroyed(source);
    std::erase_if(seenPlayCounts_, [&](const auto& p) { return p.first == &source; });
}

void SilentAudioDevice::Record(const AudioSource& source) {
    ++totalPlays_;
    // Dropping the older half at once keeps the record contiguous for readers at a cost of one
    // move per play; the storage is taken once and reused.
    if (plays_.size() >= 2 * kRecentPlays) plays_.erase(plays_.begin(), plays_.end() - kRecentPlays);
    if (plays_.capacity() < 2 * kRecentPlays) plays_.reserve(2 * kRecentPlays);
    plays_.push_back({&source, source.clip ? source.clip->name : "", source.volume(), source.pitch(),
                      source.outputAudioMixerGroup ? source.outputAudioMixerGroup->name : ""});
}

}  // namespace engine
