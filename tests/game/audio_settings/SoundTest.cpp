/*
 * Runs the sound effect and music players on a bare TestEngine and reads the results from a
 * SilentAudioDevice, which logs each play with its source, clip, volume, pitch and group.
 * SfxFixture builds the scene for the effect tests: a manager, its sources and a button image. The
 * music tests build their own scene in the same way. Stored switches go into the prefs before
 * Boot(), so that the players find them when they start.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/SilentAudioDevice.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio_settings/IngameSFX.h"
#include "game/audio_settings/MusicManager.h"
#include "game/audio_settings/SFXManager.h"
#include "support/TestEngine.h"

using game::SFXClip;
using game::SFXManager;
using testing_support::TestEngine;

namespace {

engine::AudioClipRef Clip(const char* name, float length) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->length = length;
    return c;
}

// volume and pitch are ranges, x the low end and y the high end, from which each play draws; the
// default {1, 1} leaves one possible value.
SFXClip Make(std::vector<engine::AudioClipRef> clips, engine::Vector2 volume = {1, 1}, engine::Vector2 pitch = {1, 1},
             engine::AudioMixerGroupRef group = nullptr) {
    SFXClip c;
    c.clips = std::move(clips);
    c.volume = volume;
    c.pitch = pitch;
    c.audioMixer = std::move(group);
    return c;
}

// A sound player with three sources and its button image, on a bare engine.
struct SfxFixture {
    // As the first member, t is built before the refs and sprites that its scene callback uses, so
    // the callback must not run until the constructor's body calls Boot().
    TestEngine t;
    engine::Ref<SFXManager> sfx;
    engine::Ref<engine::Image> button;
    engine::SpriteRef mute = std::make_shared<engine::Sprite>(engine::Sprite{"mute", {1, 1}});
    engine::SpriteRef unmute = std::make_shared<engine::Sprite>(engine::Sprite{"unmute", {1, 1}});

    explicit SfxFixture(engine::PrefsValues stored = {}, int sources = 3) : t([this, sources](engine::Scene& s) {
        auto& o = s.CreateObject("sfx");
        auto& m = o.AddComponent<SFXManager>();
        for (int i = 0; i < sources; ++i) m.Sources.emplace_back(&s.CreateObject("src", &o.transform()).AddComponent<engine::AudioSource>());
        m.muteSprite = mute;
        m.unmuteSprite = unmute;
        button = &s.CreateObject("button").AddComponent<engine::Image>();
        m.sfxBtnIMG = button;
        sfx = &m;
    }) {
        for (auto& [k, v] : stored) t->prefs().SetInt(k, v);
        t.Boot();
        t.Frames(1);
    }
    const engine::SilentAudioDevice& device() { return static_cast<engine::SilentAudioDevice&>(t->audio()); }
    int SourceIndex(const engine::AudioSource* s) {
        for (std::size_t i = 0; i < sfx->Sources.size(); ++i)
            if (sfx->Sources[i].get() == s) return static_cast<int>(i);
        return -1;
    }
};

TEST(SFXManager, PlaysRotateOverTheSourcesAndTheFourthCutsTheFirst) {
    SfxFixture f;
    SFXClip clip = Make({Clip("long", 5)});
    // No frame passes between the plays, so the 5 s clip still holds all three sources at the
    // fourth one. The rotation goes on regardless: sources 0, 1, 2, then 0 again, and curAS ends
    // at 1, the source next in turn.
    for (int i = 0; i < 4; ++i) f.sfx->PlayClip(clip);
    ASSERT_EQ(f.device().plays().size(), 4u);
    std::vector<int> used;
    for (const auto& p : f.device().plays()) used.push_back(f.SourceIndex(static_cast<const engine::AudioSource*>(p.source)));
    EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(f.sfx->Sources[0]->playCount(), 2);
    EXPECT_EQ(f.sfx->curAS, 1);
}

TEST(SFXManager, SkipsMutedAndEmptyPlaysWithoutMovingOn) {
    SfxFixture f;
    // Four ways to get no sound: no recordings, a null pointer, and both overloads while muted.
    // curAS must stay 0, since a dropped play may not use up a turn.
    f.sfx->PlayClip(SFXClip{});
    f.sfx->PlayClip(static_cast<const SFXClip*>(nullptr));
    f.sfx->SetMute(true);
    f.sfx->PlayClip(Make({Clip("a", 1)}));
    f.sfx->PlayClip(Clip("b", 1), 0.5f);
    EXPECT_TRUE(f.device().plays().empty());
    EXPECT_EQ(f.sfx->curAS, 0);
}

TEST(SFXManager, DrawsVolumePitchAndRecordingWithinTheClipsRanges) {
    SfxFixture f;
    SFXClip ranged = Make({Clip("a", 1), Clip("b", 1)}, {0.8f, 1.0f}, {0.9f, 1.1f},
                          std::make_shared<engine::AudioMixerGroup>(engine::AudioMixerGroup{"fx", 1}));
    std::set<std::string> heard;
    // With 200 plays an even draw between two recordings practically cannot miss one, so the check
    // on heard does not fail by chance.
    for (int i = 0; i < 200; ++i) f.sfx->PlayClip(ranged);
    for (const auto& p : f.device().plays()) {
        EXPECT_GE(p.volume, 0.8f);
        EXPECT_LE(p.volume, 1.0f);
        EXPECT_GE(p.pitch, 0.9f);
        EXPECT_LE(p.pitch, 1.1f);
        EXPECT_EQ(p.group, "fx");
        heard.insert(p.clip);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"a", "b"}));
    // Defaults play at volume 1 and pitch 1, and a clip without a group clears the source's group.
    for (int i = 0; i < 3; ++i) f.sfx->PlayClip(Make({Clip("plain", 1)}));
    // The 200 ranged plays went round three sources and left source 2 next, as 200 = 3 * 66 + 2.
    // The three plain ones therefore use 2, 0 and 1, so each source is checked for a leftover fx
    // group.
    for (std::size_t i = f.device().plays().size() - 3; i < f.device().plays().size(); ++i) {
        const auto& p = f.device().plays()[i];
        EXPECT_EQ(p.volume, 1.0f);
        EXPECT_EQ(p.pitch, 1.0f);
        EXPECT_EQ(p.group, "");
    }
}

TEST(SFXManager, StoredSwitchIsAppliedAndNormalisedAtStart) {
    struct Case { engine::PrefsValues stored; bool muted; int written; };
    // A missing value and 1 leave the sound on; 5 mutes like 0 and is rewritten as 0.
    for (const Case& c : {Case{{}, false, 1}, Case{{{"SFX_STATE", 0}}, true, 0}, Case{{{"SFX_STATE", 5}}, true, 0},
                          Case{{{"SFX_STATE", 1}}, false, 1}}) {
        SfxFixture f(c.stored);
        EXPECT_EQ(f.sfx->IsMuted(), c.muted);
        EXPECT_EQ(f.t->prefs().GetInt("SFX_STATE"), c.written);
        EXPECT_EQ(f.button->sprite, c.muted ? f.mute : f.unmute);
        for (auto& s : f.sfx->Sources) EXPECT_EQ(s->mute(), c.muted);
    }
}

TEST(SFXManager, MuteSilencesAPlayingEffectAtOnceAndUnmuteBringsItBack) {
    SfxFixture f;
    std::vector<bool> raised;
    // The event carries the new mute state, so switching off and on again raises true, then false.
    f.sfx->OnSFXStateChanged.AddListener([&](bool m) { raised.push_back(m); });
    f.sfx->PlayClip(Make({Clip("long", 3)}));
    auto& source = *f.sfx->Sources[0];
    f.sfx->ToggleSFX();
    EXPECT_TRUE(source.mute());
    EXPECT_TRUE(source.isPlaying());  // still running, unheard
    f.t.Frames(30);
    f.sfx->ToggleSFX();
    EXPECT_FALSE(source.mute());
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    // With the 30 muted frames this makes 230, about 3.8 s at 60 frames a second, which is past
    // the clip's 3 s: the muted time counted as played.
    f.t.Frames(200);
    EXPECT_FALSE(source.isPlaying());  // a 3 s recording ends on its own
}

TEST(SFXManager, ASecondPlayerRemovesItself) {
    SfxFixture f;
    // The Ref turns false once its object is gone, so it shows that the whole object is removed
    // and not just the component.
    engine::Ref<engine::GameObject> second = &f.t->activeScene().CreateObject("second");
    second->AddComponent<SFXManager>();
    f.t.Frames(1);
    EXPECT_FALSE(second);
    EXPECT_TRUE(SFXManager::Instance);
    EXPECT_EQ(SFXManager::Instance, f.sfx);
}

TEST(SFXManager, AnEmptySourceListStaysSilentInsteadOfFailing) {
    SfxFixture f({}, 0);
    f.sfx->PlayClip(Make({Clip("a", 1)}));
    EXPECT_TRUE(f.device().plays().empty());
}

TEST(IngameSFX, KeepsItsOwnCopyOfTheSwitch) {
    SfxFixture f({{"SFX_STATE", 1}});
    auto& ingame = f.t->activeScene().CreateObject("ingame").AddComponent<game::IngameSFX>();
    ingame.tempSFX = Make({Clip("temp", 1)});
    f.t.Frames(1);
    ingame.PlayTempSFX();
    EXPECT_EQ(f.device().plays().size(), 1u);
    // The argument is the mute flag: true stores 0, and the next PlayTempSFX adds nothing to the
    // log.
    ingame.SetSFX(true);
    EXPECT_EQ(f.t->prefs().GetInt("SFX_STATE"), 0);
    ingame.PlayTempSFX();
    EXPECT_EQ(f.device().plays().size(), 1u);
}

TEST(MusicManager, ToggleOffAndOnResumesWherePaused) {
    engine::Ref<game::MusicManager> music;
    engine::Ref<engine::Image> image;
    auto on = std::make_shared<engine::Sprite>(engine::Sprite{"on", {1, 1}});
    auto off = std::make_shared<engine::Sprite>(engine::Sprite{"off", {1, 1}});
    TestEngine t([&](engine::Scene& s) {
        auto& o = s.CreateObject("music");
        auto& m = o.AddComponent<game::MusicManager>();
        auto& src = o.AddComponent<engine::AudioSource>();
        src.clip = Clip("loop", 30);
        src.loop = true;
        m.musicAudioSource = &src;
        image = &o.AddComponent<engine::Image>();
        m.musicIMG = image;
        // muteIMG is the sprite shown while the music plays, unmuteIMG the one shown while it is
        // off.
        m.muteIMG = on;
        m.unmuteIMG = off;
        music = &m;
    });
    t.Boot();
    t.Frames(1);
    auto& source = *music->musicAudioSource;
    ASSERT_TRUE(source.isPlaying());
    EXPECT_EQ(image->sprite, on);
    t.Frames(120);
    music->ToggleMusic();
    const float pausedAt = source.playbackTime();
    EXPECT_GT(pausedAt, 1.9f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(image->sprite, off);
    EXPECT_EQ(t->prefs().GetInt("MUSIC_STATE"), 0);
    // A second passes while paused; a source that kept counting would resume near 3 s instead of
    // at pausedAt.
    t.Frames(60);
    music->ToggleMusic();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.playbackTime(), pausedAt);
    EXPECT_EQ(source.playCount(), 1);  // resumed, not restarted
    EXPECT_EQ(t->prefs().GetInt("MUSIC_STATE"), 1);
}

TEST(MusicManager, StoredOffLeavesTheMusicSilent) {
    engine::Ref<game::MusicManager> music;
    TestEngine t([&](engine::Scene& s) {
        auto& o = s.CreateObject("music");
        music = &o.AddComponent<game::MusicManager>();
        auto& src = o.AddComponent<engine::AudioSource>();
        src.clip = Clip("loop", 30);
        music->musicAudioSource = &src;
    });
    t->prefs().SetInt("MUSIC_STATE", 0);
    t.Boot();
    t.Frames(1);
    EXPECT_FALSE(music->isOn);
    EXPECT_FALSE(music->musicAudioSource->isPlaying());
    music->ToggleMusic();  // never played: starts from the top
    EXPECT_TRUE(music->musicAudioSource->isPlaying());
    EXPECT_EQ(music->musicAudioSource->playbackTime(), 0.0f);
}

}  // namespace
