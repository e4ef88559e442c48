// The headless audio device: no sound, but it keeps playback moving and records the latest plays
// so tests can see what would have been heard. The record is bounded, so a long headless run
// (autoplay, soak) stays flat in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SilentAudioDevice final : public AudioDevice {
public:
    struct Play {
        const AudioSource* source;
        std::string clip;
        float volume, pitch;
        std::string group;  // empty: no output group
    };

    // plays() holds at least this many of the latest plays (all of them while fewer were made)
    // and never more than twice as many.
    static constexpr std::size_t kRecentPlays = 512;

    void SourceChanged(AudioSource& source) override;
    void SourceDestroyed(AudioSource& source) override;
    // The latest plays, oldest first.
    const std::vector<Play>& plays() const { return plays_; }
    // Every play since the device was made.
    uint64_t totalPlays() const { return totalPlays_; }

private:
    void Record(const AudioSource& source);

    std::vector<Play> plays_;
    uint64_t totalPlays_ = 0;
    std::vector<std::pair<const AudioSource*, int>> seenPlayCounts_;
};

}  // namespace engine
