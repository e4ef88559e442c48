// The sound of a room's completion through the game's own bus, as the desktop device mixes it:
// the fanfare starts with the last part's unlock over the music, stands well over the music, and
// the three together stay under the bus's ceiling, so its limiter never has to press them down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/Mixer.h"
#include "game/scenes/GameAssets.h"
#include "game/scenes/SoundLibrary.h"
#include "support/GameHarness.h"
#include "support/SoundLevels.h"

namespace {

constexpr int kRate = game::kSoundSampleRate;

using testing_support::Db;
using testing_support::Rms;

// Loudness as the ear takes it: the RMS of the loudest half second from `from` on.
double LoudestRms(const std::vector<float>& s, std::size_t from, std::size_t count) {
    return testing_support::LoudestRms(s, from, count, kRate / 2, 256);
}

float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    return peak;
}

TEST(RoomFanfare, StandsOverTheMusicWithTheUnlockAndNeverReachesTheCeiling) {
    game::GameAssets assets{testing_support::ShippedContent()};
    game::SynthesiseSounds(assets);
    const auto& audio = assets.content().audio;
    const auto& fanfare = audio.sounds.at("roomCompleted");
    const auto& unlock = audio.sounds.at("unlock");
    const float musicGain = audio.musicVolume * assets.Group("Music")->volume;
    const float fanfareGain = fanfare.volume.y * assets.Group(fanfare.group)->volume;
    const float unlockGain = unlock.volume.y * assets.Group(unlock.group)->volume;

    // One second of music, then the last pop-in ends: its unlock and the fanfare in the same frame.
    constexpr float kAt = 1, kSeconds = 4;
    auto render = [&](bool withCompletion) {
        engine::MixBus bus(kRate, 1e9f);  // no ceiling: what the bus would have to hold down
        auto play = [&](const std::string& clip, float gain, bool loop) {
            const int voice = bus.AddVoice();
            bus.SetGain(voice, gain);
            bus.Start(voice, std::make_shared<const std::vector<float>>(assets.Clip(clip)->samples), loop);
        };
        std::vector<float> out(static_cast<std::size_t>(kSeconds * kRate));
        const auto at = static_cast<std::size_t>(kAt * kRate);
        play(audio.musicClip, musicGain, true);
        bus.Render(std::span<float>(out).first(at));
        if (withCompletion) {
            play(unlock.clips.at(0), unlockGain, false);
            play(fanfare.clips.at(0), fanfareGain, false);
        }
        bus.Render(std::span<float>(out).subspan(at));
        return out;
    };
    const auto music = render(false);
    const auto mixed = render(true);

    const auto from = static_cast<std::size_t>(kAt * kRate);
    const std::size_t length = assets.Clip(fanfare.clips.at(0))->samples.size();
    const double musicRms = Rms(music, from, length);
    const double mixedRms = LoudestRms(mixed, from, length);
    // The fanfare alone at its gain.
    const auto& alone = assets.Clip(fanfare.clips.at(0))->samples;
    const double fanfareRms = LoudestRms(alone, 0, alone.size()) * fanfareGain;
    const float peak = Peak(mixed);
    // Without the fanfare the unlock was all a completion sounded.
    const auto& unlockAlone = assets.Clip(unlock.clips.at(0))->samples;
    const double unlockRms = LoudestRms(unlockAlone, 0, unlockAlone.size()) * unlockGain;

    std::printf("room completion over the music: peak %.3f (%.1f dBFS), music RMS %.1f dBFS, fanfare RMS %.1f dBFS, "
                "completion mix RMS %.1f dBFS (RMS: loudest 0.5 s), fanfare over music %.1f dB; the unlock alone %.1f dBFS, "
                "%.1f dB over music\n",
                peak, Db(peak), Db(musicRms), Db(fanfareRms), Db(mixedRms), Db(fanfareRms) - Db(musicRms), Db(unlockRms),
                Db(unlockRms) - Db(musicRms));
    RecordProperty("peakDbfs", std::to_string(Db(peak)));
    RecordProperty("fanfareOverMusicDb", std::to_string(Db(fanfareRms) - Db(musicRms)));

    EXPECT_LT(peak, engine::kMixCeiling) << "the limiter would press the completion down";
    EXPECT_GE(Db(fanfareRms) - Db(musicRms), 10) << "the fanfare must stand over the music";
    EXPECT_GE(Db(mixedRms) - Db(musicRms), 10);
}

}  // namespace
