// The desktop sound device on SDL's dummy output: what each voice of its bus is told to do, and
// what the bus writes into the output.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "app/desktop/audio/DesktopAudio.h"
#include "app/desktop/audio/SdlAudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/base/Log.h"
#include "support/GameHarness.h"
#include "support/TestEngine.h"

using app::SdlAudioDevice;
using engine::AudioSource;
using testing_support::TestEngine;

namespace {

// A sine recording at 44.1 kHz.
engine::AudioClipRef Sine(float seconds, float hz) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "sine";
    clip->length = seconds;
    clip->samples.resize(static_cast<std::size_t>(std::lround(seconds * 44100)));
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) / 44100);
    return clip;
}

int RisingZeroCrossings(const std::vector<float>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += s[i - 1] < 0 && s[i] >= 0;
    return n;
}

// Three sources on a real engine whose audio device is SDL's dummy output.
class SdlDevice : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        auto device = SdlAudioDevice::Open(error);
        ASSERT_TRUE(device) << error;
        output = device.get();
        t = std::make_unique<TestEngine>([this](engine::Scene& s) {
            for (int i = 0; i < 3; ++i) sources.emplace_back(&s.CreateObject("source" + std::to_string(i)).AddComponent<AudioSource>());
        });
        (*t)->SetAudioDevice(std::move(device));
        t->Boot();
    }

    AudioSource& Play(int index, engine::AudioClipRef clip, float pitch = 1, bool loop = false) {
        AudioSource& s = *sources[static_cast<std::size_t>(index)];
        s.clip = std::move(clip);
        s.loop = loop;
        s.SetPitch(pitch);
        s.Play();
        return s;
    }
    int Channel(int index) { return output->ChannelOf(*sources[static_cast<std::size_t>(index)]); }
    engine::MixBus::Voice Voice(int index) { return output->VoiceOf(Channel(index)); }
    bool Playing(int index) { return Voice(index).playing; }

    std::unique_ptr<TestEngine> t;
    SdlAudioDevice* output = nullptr;
    std::vector<engine::Ref<AudioSource>> sources;
};

TEST_F(SdlDevice, EverySourcePlaysOnAChannelOfItsOwn) {
    const auto clip = Sine(0.5f, 440);
    for (int i = 0; i < 3; ++i) Play(i, clip);
    EXPECT_EQ(Channel(0), 0);
    EXPECT_EQ(Channel(1), 1);
    EXPECT_EQ(Channel(2), 2);
    EXPECT_EQ(output->voiceCount(), 3u);  // no more channels than sources
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Playing(i)) << i;

    sources[1]->Stop();
    EXPECT_FALSE(Playing(1));
    EXPECT_TRUE(Playing(0));

    // A destroyed source's channel falls silent and goes to the next source that appears.
    const int freed = Channel(2);
    (*t)->Destroy(sources[2]->gameObject());
    t->Frames(1);
    EXPECT_FALSE(output->VoiceOf(freed).playing);
    AudioSource* fresh = (*t)->Build("late", [](engine::GameObject& o) { o.AddComponent<AudioSource>(); }).GetComponent<AudioSource>();
    ASSERT_NE(fresh, nullptr);
    fresh->clip = clip;
    fresh->Play();
    EXPECT_EQ(output->ChannelOf(*fresh), freed);
    EXPECT_EQ(output->voiceCount(), 3u);
    EXPECT_TRUE(output->VoiceOf(freed).playing);
}

TEST_F(SdlDevice, ChannelVolumeIsSourceVolumeTimesItsGroupAndZeroWhileMuted) {
    auto group = std::make_shared<engine::AudioMixerGroup>(engine::AudioMixerGroup{"Effects", 1});
    struct Case { float volume, groupVolume; bool routed, mute; float expected; };
    for (const Case& c : {Case{1, 1, false, false, 1}, Case{0.5f, 1, false, false, 0.5f}, Case{0.5f, 0.5f, true, false, 0.25f},
                          Case{1, 0, true, false, 0}, Case{0.8f, 1, true, true, 0}, Case{0, 1, true, false, 0}}) {
        group->volume = c.groupVolume;
        AudioSource& s = *sources[0];
        s.SetOutputGroup(c.routed ? group : nullptr);
        s.SetVolume(c.volume);
        s.SetMute(c.mute);
        Play(0, Sine(0.5f, 440));
        EXPECT_FLOAT_EQ(Voice(0).gain, c.expected) << c.volume << " x " << c.groupVolume << (c.mute ? " muted" : "");
        EXPECT_TRUE(Playing(0));  // a muted source still plays, so un-muting picks up where it is
    }
    // The group is a bus: changing it reaches the channel on the next frame, without a source change.
    sources[0]->SetMute(false);
    sources[0]->SetVolume(1);
    group->volume = 0.25f;
    t->Frames(1);
    EXPECT_FLOAT_EQ(Voice(0).gain, 0.25f);
}

TEST_F(SdlDevice, PauseAndResumeFollowTheSource) {
    AudioSource& s = Play(0, Sine(1, 440), 1, true);
    t->Frames(6);
    const float position = s.playbackTime();
    EXPECT_GT(position, 0.09f);

    s.Pause();
    EXPECT_TRUE(Voice(0).paused);
    EXPECT_FALSE(s.isPlaying());
    t->Frames(6);
    EXPECT_FLOAT_EQ(s.playbackTime(), position);

    s.UnPause();
    EXPECT_FALSE(Voice(0).paused);
    EXPECT_TRUE(Playing(0));
    t->Frames(6);
    EXPECT_GT(s.playbackTime(), position);

    // Playing again while paused starts over, unpaused.
    s.Pause();
    s.Play();
    EXPECT_FALSE(Voice(0).paused);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(SdlDevice, PitchResamplesOncePerRecordingAndStep) {
    const auto clip = Sine(0.1f, 441);  // 4410 samples, 44.1 cycles

    Play(0, clip, 1);
    const engine::MixSamples normal = Voice(0).samples;
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->size(), 4410u);

    Play(0, clip, 2);
    const engine::MixSamples octave = Voice(0).samples;
    ASSERT_NE(octave, normal);
    const auto& up = *octave;
    EXPECT_EQ(up.size(), 2205u);  // twice as fast: half the frames, the same cycles
    EXPECT_NEAR(RisingZeroCrossings(up), 44, 1);
    EXPECT_EQ(output->conversions(), 2u);

    // Pitches within one step share a chunk; every replay reuses what was converted.
    Play(1, clip, 2.001f);
    EXPECT_EQ(Voice(1).samples, octave);
    Play(0, clip, 1);
    EXPECT_EQ(Voice(0).samples, normal);
    EXPECT_TRUE(Playing(1));
    EXPECT_EQ(output->conversions(), 2u);
    EXPECT_EQ(output->cachedChunks(), 2u);

    Play(2, clip, 0.5f);
    EXPECT_NEAR(static_cast<double>(Voice(2).samples->size()), 8820, 2);
    EXPECT_EQ(output->conversions(), 3u);
    EXPECT_EQ(SdlAudioDevice::PitchStep(1), 0);
    EXPECT_EQ(SdlAudioDevice::PitchStep(2), SdlAudioDevice::PitchStep(2.001f));
    EXPECT_NE(SdlAudioDevice::PitchStep(1), SdlAudioDevice::PitchStep(1.01f));
}

TEST_F(SdlDevice, AStalledPitchOrAnEmptyRecordingPlaysNothing) {
    Play(0, Sine(0.5f, 440), 0);
    EXPECT_FALSE(Playing(0));
    EXPECT_TRUE(sources[0]->isPlaying());  // the engine still counts it as playing, going nowhere
    auto empty = std::make_shared<engine::AudioClip>();
    empty->length = 0.5f;
    Play(1, empty);
    EXPECT_FALSE(Playing(1));
    EXPECT_EQ(output->conversions(), 0u);
}

TEST_F(SdlDevice, LoopingSourcesLoopAndOthersEnd) {
    const auto clip = Sine(0.05f, 440);
    AudioSource& once = Play(0, clip);
    AudioSource& looped = Play(1, clip, 1, true);
    // The dummy output consumes sound in real time; wait for the single play to run out.
    for (int waited = 0; Playing(0) && waited < 5000; waited += 5) SDL_Delay(5);
    EXPECT_FALSE(Playing(0));
    SDL_Delay(120);  // more than two lengths of the clip
    EXPECT_TRUE(Playing(1));

    // The engine's own tracking moves on with the frames.
    t->Frames(6);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_LT(looped.playbackTime(), 0.05f);
    looped.Stop();
    EXPECT_FALSE(Playing(1));
}

TEST_F(SdlDevice, TheOutputIsTheLimitedSumOfEverySourceAndNeverReachesFullScale) {
    // Three in-phase sines of 0.5 add up to 1.5: a plain sum would clip that flat.
    const auto clip = Sine(1, 441);
    for (int i = 0; i < 3; ++i) Play(i, clip, 1, true);
    const int channels = output->outputChannels();
    ASSERT_EQ(output->outputRate(), 44100);
    std::vector<int16_t> out(static_cast<std::size_t>(4410 * channels));
    int peak = 0;
    for (int pass = 0; pass < 4; ++pass) {
        output->Render(reinterpret_cast<uint8_t*>(out.data()), static_cast<int>(out.size() * sizeof(int16_t)));
        for (std::size_t f = 0; f < out.size(); f += static_cast<std::size_t>(channels)) {
            for (int c = 1; c < channels; ++c) ASSERT_EQ(out[f + static_cast<std::size_t>(c)], out[f]);  // every channel alike
            peak = std::max(peak, std::abs(static_cast<int>(out[f])));
        }
    }
    EXPECT_LT(peak, 32767);
    EXPECT_LE(peak, static_cast<int>(std::lround(engine::kMixCeiling * 32767)));
    EXPECT_GT(peak, 28000);  // held at the ceiling, not turned down wholesale

    // A muted source drops out of the sum; with all three muted the output is silent.
    for (auto& s : sources) s->SetMute(true);
    output->Render(reinterpret_cast<uint8_t*>(out.data()), static_cast<int>(out.size() * sizeof(int16_t)));
    output->Render(reinterpret_cast<uint8_t*>(out.data()), static_cast<int>(out.size() * sizeof(int16_t)));
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0);
    EXPECT_TRUE(Playing(0));
}

// The output's own thread renders the bus all the while; a buffer pulled meanwhile on another thread
// is still the whole limited sum, never one half-mixed by the other pull.
TEST_F(SdlDevice, PullsFromAnotherThreadWhileTheOutputRunsAreWholeBuffers) {
    const auto clip = Sine(1, 441);
    for (int i = 0; i < 3; ++i) Play(i, clip, 1, true);
    const int channels = output->outputChannels();
    const int ceiling = static_cast<int>(std::lround(engine::kMixCeiling * 32767));
    std::vector<int16_t> out(static_cast<std::size_t>(4410 * channels));
    // Long enough for the output's thread to take a few dozen buffers of its own.
    const Uint32 until = SDL_GetTicks() + 1000;
    int pulls = 0, over = 0;
    while (SDL_GetTicks() < until) {
        output->Render(reinterpret_cast<uint8_t*>(out.data()), static_cast<int>(out.size() * sizeof(int16_t)));
        ++pulls;
        for (int16_t s : out) over += std::abs(static_cast<int>(s)) > ceiling;
    }
    EXPECT_EQ(over, 0) << "samples beyond the limiter's ceiling in " << pulls << " pulls";
}

// The game's recordings and the desktop device made for them on SDL's audio `driver`, with the log
// of the making.
struct DesktopAudioMade {
    explicit DesktopAudioMade(const char* driver) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        device = app::MakeDesktopAudio(assets);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    engine::MemoryLogSink log;
    engine::LogSinkScope scope{log};
    game::GameAssets assets{testing_support::ShippedContent()};
    std::unique_ptr<engine::AudioDevice> device;
};

TEST(DesktopAudio, OpensTheOutputAndSynthesisesEveryRecording) {
    DesktopAudioMade made("dummy");
    auto& device = made.device;
    auto& log = made.log;
    auto& assets = made.assets;
    EXPECT_NE(dynamic_cast<SdlAudioDevice*>(device.get()), nullptr);
    EXPECT_TRUE(log.entries.empty());
    for (const auto& [name, clip] : assets.clips()) EXPECT_FALSE(clip->samples.empty()) << name;
}

TEST(DesktopAudio, WithoutAnOutputTheGameGoesOnSilentAfterOneLogLine) {
    DesktopAudioMade made("nonexistent");
    auto& device = made.device;
    auto& log = made.log;
    EXPECT_NE(dynamic_cast<engine::SilentAudioDevice*>(device.get()), nullptr);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.Contains("without sound"));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // nothing left half open
}

}  // namespace
