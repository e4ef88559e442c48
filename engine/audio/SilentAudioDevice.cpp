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
            plays_.push_back({&source, source.clip ? source.clip->name : "", source.volume(), source.pitch(),
                              source.outputAudioMixerGroup ? source.outputAudioMixerGroup->name : ""});
        }
        return;
    }
    seenPlayCounts_.emplace_back(&source, source.playCount());
    if (source.playCount() > 0)
        plays_.push_back({&source, source.clip ? source.clip->name : "", source.volume(), source.pitch(),
                          source.outputAudioMixerGroup ? source.outputAudioMixerGroup->name : ""});
}

void SilentAudioDevice::SourceDestroyed(AudioSource& source) {
    AudioDevice::SourceDestroyed(source);
    std::erase_if(seenPlayCounts_, [&](const auto& p) { return p.first == &source; });
}

}  // namespace engine
