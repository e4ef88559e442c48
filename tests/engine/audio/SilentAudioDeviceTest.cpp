#include "engine/audio/SilentAudioDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "support/TestEngine.h"

namespace {

using testing_support::TestEngine;

struct TwoSources {
    TestEngine t{[this](engine::Scene& s) {
        a = &s.CreateObject("a").AddComponent<engine::AudioSource>();
        b = &s.CreateObject("b").AddComponent<engine::AudioSource>();
    }};
    engine::AudioSource* a = nullptr;
    engine::AudioSource* b = nullptr;
    std::vector<engine::AudioClipRef> clips;

    TwoSources() { t.Boot(); }
    const engine::SilentAudioDevice& device() { return static_cast<const engine::SilentAudioDevice&>(t->audio()); }
    // Plays "c0", "c1", ... alternating over the two sources.
    void Play(int n) {
        for (int i = 0; i < n; ++i) {
            auto clip = std::make_shared<engine::AudioClip>();
            clip->name = "c" + std::to_string(clips.size());
            clip->length = 1;
            clips.push_back(clip);
            engine::AudioSource& s = i % 2 ? *b : *a;
            s.clip = clip;
            s.Play();
        }
    }
};

// A headless run plays sounds for as long as it lasts; the record must not grow with it.
TEST(SilentAudioDevice, KeepsTheLatestPlaysInOrderAndCountsAll) {
    TwoSources f;
    constexpr std::size_t kKept = engine::SilentAudioDevice::kRecentPlays;
    f.Play(10000);
    EXPECT_EQ(f.device().totalPlays(), 10000u);
    const auto& plays = f.device().plays();
    ASSERT_GE(plays.size(), kKept);
    EXPECT_LE(plays.capacity(), 2 * kKept);
    const std::size_t first = 10000 - plays.size();
    for (std::size_t i = 0; i < plays.size(); ++i) {
        ASSERT_EQ(plays[i].clip, "c" + std::to_string(first + i)) << "record " << i;
        EXPECT_EQ(plays[i].source, (first + i) % 2 ? f.b : f.a);
    }
}

}  // namespace
