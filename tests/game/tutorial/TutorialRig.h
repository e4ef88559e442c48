// The real game from a fresh save, which opens on the tutorial, with the tutorial's curves made
// straight lines and its durations round, so positions can be worked out per frame; and the taps
// and looks a tutorial test needs.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRect.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/content/GameContent.h"
#include "game/tutorial/TutorialCard.h"
#include "game/tutorial/TutorialCollection.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialShufflingManager.h"
#include "game/tutorial/TutorialSwapingManager.h"
#include "support/GameHarness.h"

namespace testing_support {

// Card flights, swaps and the arched glide take 30 frames, the straight glide 60 (fixed at 1 s),
// the pop-in 15. The bows are tents: 2t up to the middle, then back down.
inline game::GameContent LinearTutorialContent(game::GameContent content = ShippedContent()) {
    using engine::AnimationCurve;
    using engine::Keyframe;
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
    const AnimationCurve tent({Keyframe{0, 0, 2, 2}, Keyframe{0.5f, 1, 2, -2}, Keyframe{1, 0, -2, -2}});
    game::TutorialContent& t = content.tutorial;
    t.card.scalingDuration = 0.5f;
    t.card.scalingCurve = line;
    t.collection.cardIntroDuration = 0.5f;
    t.collection.easing = line;
    t.collection.waveAnimationEasing = line;  // card i of n waits i / n s
    t.collection.waveScalingCurve = line;
    t.collection.scalingDuration = 0.25f;
    t.collection.scalingCurve = line;
    t.swap.swapingDuration = 0.5f;
    t.swap.xCurve = line;
    t.swap.yCurve = tent;
    t.pointer.easing = line;
    t.pointer.swapingDuration = 0.5f;
    t.pointer.xCurve = line;
    t.pointer.yCurve = tent;
    t.popIn.scalingDuration = 0.25f;
    t.popIn.scalingCurve = line;
    return content;
}

class TutorialRig {
public:
    explicit TutorialRig(game::GameContent content = LinearTutorialContent(), engine::PrefsValues stored = {})
        : h(std::move(content), std::move(stored)) {
        h.Boot();
        if (h.FramesUntilLoaded() < 0 || h.sceneIndex() != h.assets->content().scenes.tutorialLevelIndex)
            ADD_FAILURE() << "the tutorial never loaded";
    }

    game::TutorialShufflingManager& shuffler() { return *game::TutorialShufflingManager::instance; }
    game::TutorialSwapingManager& swapper() { return *game::TutorialSwapingManager::instance; }
    game::TutorialManager& guide() { return *game::TutorialManager::instance; }
    game::TutorialCollection& levelOne() { return *shuffler().levelOneCollections.at(0); }
    game::TutorialCollection& levelTwo(std::size_t i) { return *shuffler().levelTwoCollections.at(i); }
    static game::TutorialCard& card(game::TutorialCollection& c, std::size_t slot) { return *c.cards.at(slot); }
    engine::Vector3 pointer() { return guide().pointer->transform().position(); }
    void Frames(int n) { h.Frames(n); }

    // A tap at a world point, handled in the next frame.
    void TapAt(engine::Vector3 world) {
        h->input().QueueTap(engine::Camera::main(*h.engine)->WorldToScreenPoint(world).xy());
        h.Frames(1);
    }
    // On the card's tap area: the band at its top that the card below leaves showing.
    void Tap(game::TutorialCard& card) { TapAt(card.transform().position() + engine::Vector3{0, 0.15f, 0}); }
    void TapPlay() {
        const auto* rect = h->Find("PlayButton")->GetComponent<engine::UIRect>();
        h->input().QueueTap((rect->screenMin() + rect->screenMax()) / 2);
        h.Frames(1);
    }
    // Level one dealt and landed.
    void DealLevelOne() {
        TapPlay();
        h.Frames(31);
    }

    static std::string Letters(const game::TutorialCollection& c) {
        std::string out;
        for (const auto& card : c.cards) out += static_cast<char>(card->GetChar());
        return out;
    }
    // Plays of a named sound of the game content so far.
    int Plays(const std::string& sound) {
        std::set<std::string> clips;
        for (const auto& clip : h.assets->content().audio.sounds.at(sound).clips) clips.insert(clip);
        const auto& plays = h.audio().plays();
        return static_cast<int>(std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return clips.count(p.clip) > 0; }));
    }
    void OpenSettings(bool open) {
        auto& screen = *game::GameSettingsManager::Instance->settingsScreen;
        if (open)
            screen.Show(true);
        else
            screen.Hide(true);
    }

    GameHarness h;
};

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, const char* what, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace testing_support
