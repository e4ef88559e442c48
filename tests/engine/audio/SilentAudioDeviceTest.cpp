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

// A source set up before it wakes reaches the device when it wakes, and one that never wakes
// never reaches it: it gets no OnDestroy to take itself off the device's list, so the device must
// not hold it (it would keep moving a destroyed source on every frame).
TEST(SilentAudioDevice, HearsOfASourceOnlyOnceItHasWoken) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "early";
    clip->length = 10;
    engine::AudioSource* asleep = nullptr;
    engine::AudioSource* woken = nullptr;
    TestEngine t{[&](engine::Scene& s) {
        auto& hidden = s.CreateObject("hidden");
        hidden.SetActive(false);
        asleep = &hidden.AddComponent<engine::AudioSource>();
        woken = &s.CreateObject("shown").AddComponent<engine::AudioSource>();
        for (engine::AudioSource* source : {asleep, woken}) {
            source->clip = clip;
            source->SetVolume(0.5f);
            source->Play();
        }
    }};
    t.Boot();
    const auto& device = static_cast<const engine::SilentAudioDevice&>(t->audio());
    ASSERT_EQ(device.plays().size(), 1u) << "the woken source's play, once";
    EXPECT_EQ(device.plays()[0].source, woken);
    t->Destroy(asleep->gameObject());
    t->Step(1.0f / 60);
    t->Step(1.0f / 60);
    EXPECT_EQ(device.totalPlays(), 1u);
    EXPECT_TRUE(woken->isPlaying());
}

}  // namespace
