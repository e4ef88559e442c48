// The game's real sounds mixed offline through the same bus and limiter the desktop device plays
// them through: the busiest moment the game makes never reaches full scale, and the music sits
// under the effects by the distance the content sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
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

// An effect's loudness as the ear takes it: the RMS of its loudest 100 ms (all of it when shorter).
double LoudestRms(const std::vector<float>& s) { return testing_support::LoudestRms(s, 0, s.size(), kRate / 10, 64); }

// The shipped content with every recording synthesised, as the desktop front-end has it.
struct Sounds {
    game::GameAssets assets{testing_support::ShippedContent()};
    Sounds() { game::SynthesiseSounds(assets); }
    const game::AudioContent& audio() const { return assets.content().audio; }
    const std::vector<float>& Samples(const std::string& clip) const { return assets.Clip(clip)->samples; }
    // The music's gain: its source's volume and its group's.
    float MusicGain() const { return audio().musicVolume * assets.Group("Music")->volume; }
};

// Plays recordings on a bus at given moments, as the device would, and renders it in buffers of
// the device's size.
struct BusyMix {
    struct Play { float at; std::string clip; float gain; float pitch = 1; bool loop = false; };

    static std::vector<float> Render(const Sounds& sounds, std::vector<Play> plays, float seconds, bool limited) {
        std::sort(plays.begin(), plays.end(), [](const Play& a, const Play& b) { return a.at < b.at; });
        engine::MixBus bus(kRate, limited ? engine::kMixCeiling : 1e9f);
        std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
        std::size_t next = 0;
        for (std::size_t at = 0; at < out.size(); at += 1024) {
            for (; next < plays.size() && plays[next].at * kRate <= static_cast<float>(at); ++next) {
                const Play& p = plays[next];
                const int voice = bus.AddVoice();
                bus.SetGain(voice, p.gain);
                bus.Start(voice, std::make_shared<const std::vector<float>>(engine::Resample(sounds.Samples(p.clip), p.pitch)), p.loop);
            }
            bus.Render(std::span<float>(out).subspan(at, std::min<std::size_t>(1024, out.size() - at)));
        }
        return out;
    }
};

// The moment everything sounds together: the music, the last two words solved at once with their
// swap and coins, the win fanfare, a room part unlocking, and taps on buttons and switches, each at
// the loudest volume and a pitch its range allows.
std::vector<BusyMix::Play> Busiest(const Sounds& sounds) {
    const auto& named = sounds.audio().sounds;
    auto loudest = [&](const std::string& sound) { return named.at(sound).volume.y; };
    std::vector<BusyMix::Play> plays{{0, sounds.audio().musicClip, sounds.MusicGain(), 1, true}};
    auto add = [&](float at, const std::string& sound, int variant = 0, float pitch = 1) {
        const auto& clips = named.at(sound).clips;
        plays.push_back({at, clips[static_cast<std::size_t>(variant) % clips.size()], loudest(sound), pitch});
    };
    add(0.10f, "shuffle");
    add(0.30f, "cardPick", 0, 1.1f);
    add(0.32f, "cardPick", 1);
    add(0.35f, "cardSwap", 0, 0.95f);
    add(0.36f, "cardSwap", 1, 1.05f);
    add(0.45f, "collectionCompleted");
    add(0.45f, "collectionCompleted");
    for (int k = 0; k < 10; ++k) add(0.5f + 0.05f * static_cast<float>(k), "coinArrive", k, k % 2 ? 1.15f : 0.9f);
    add(0.55f, "winning");
    add(0.6f, "unlock");
    add(0.62f, "buttonClick");
    add(0.64f, "switchOn");
    add(0.7f, "switchOff");
    add(0.75f, "loosing");
    return plays;
}

TEST(Mix, TheBusiestMomentNeverReachesFullScaleAndRidesTheCeiling) {
    const Sounds sounds;
    const auto plays = Busiest(sounds);
    const auto raw = BusyMix::Render(sounds, plays, 2.5f, false);
    const auto mixed = BusyMix::Render(sounds, plays, 2.5f, true);
    float rawPeak = 0, peak = 0;
    for (float x : raw) rawPeak = std::max(rawPeak, std::fabs(x));
    int fullScale = 0, peak16 = 0;
    for (float x : mixed) {
        peak = std::max(peak, std::fabs(x));
        const int s16 = static_cast<int>(std::lround(x * 32767.0f));  // as the device writes it
        fullScale += std::abs(s16) >= 32767;
        peak16 = std::max(peak16, std::abs(s16));
    }
    // Unlimited, this moment is far over full scale: the limiter has real work to do.
    EXPECT_GT(rawPeak, 1.5f);
    EXPECT_EQ(fullScale, 0);
    EXPECT_LE(peak, engine::kMixCeiling);
    EXPECT_GT(Db(peak), Db(engine::kMixCeiling) - 0.5);
    RecordProperty("unlimitedPeakDb", std::to_string(Db(rawPeak)));
    RecordProperty("limitedPeak16", std::to_string(peak16));
}

TEST(Mix, TheMusicSitsEightToTenDecibelsUnderTheEffects) {
    const Sounds sounds;
    // The music alone, at its gain, over the whole loop.
    const auto& music = sounds.Samples(sounds.audio().musicClip);
    const double musicDb = Db(Rms(music, 0, music.size()) * sounds.MusicGain());
    // Each named effect alone at the middle of its volume range; the effects' level is their mean.
    double sum = 0;
    int count = 0;
    for (const auto& [name, sound] : sounds.audio().sounds) {
        const float gain = (sound.volume.x + sound.volume.y) / 2;
        for (const auto& clip : sound.clips) {
            sum += Db(LoudestRms(sounds.Samples(clip)) * gain);
            ++count;
        }
    }
    ASSERT_GT(count, 0);
    const double effectsDb = sum / count;
    EXPECT_GE(effectsDb - musicDb, 8) << "music " << musicDb << " dB, effects " << effectsDb << " dB";
    EXPECT_LE(effectsDb - musicDb, 10) << "music " << musicDb << " dB, effects " << effectsDb << " dB";
    RecordProperty("musicUnderEffectsDb", std::to_string(effectsDb - musicDb));
}

}  // namespace
