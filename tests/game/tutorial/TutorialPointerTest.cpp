// The tutorial's guide pointer and the hand-over to level two, and the whole tutorial played by a
// new player who taps only where the pointer rests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/level/GameLevelManager.h"
#include "game/rooms/RoomManager.h"
#include "tests/game/tutorial/TutorialRig.h"

using engine::Vector3;
using testing_support::ExpectNear;
using testing_support::TutorialRig;

namespace {

struct PointerSpots : ::testing::Test {
    TutorialRig t;
    std::vector<engine::GameObject*> spots;
    void SetUp() override {
        // Three spots of the test's own in place of the script's, none on a card.
        t.guide().pointerTransforms.clear();
        t.guide().spotCards.assign(3, {});
        for (Vector3 at : {Vector3{-2, 3, 0}, Vector3{2, -3, 0}, Vector3{0.5f, 0.5f, 2}}) {
            auto& spot = t.h->activeScene().CreateObject("Spot");
            spot.transform().SetPosition(at);
            spots.push_back(&spot);
            t.guide().pointerTransforms.emplace_back(&spot);
        }
        t.guide().currentPointerTransform = 0;
    }
    Vector3 spot(std::size_t i) { return spots[i]->transform().position(); }
};

TEST_F(PointerSpots, RequestsVisitTheSpotsInOrderAndOnePastTheLastIsRefused) {
    engine::MemoryLogSink log;
    engine::LogSinkScope scope(log);
    for (std::size_t i = 0; i < 3; ++i) {
        // A straight glide lasts 1 s, whatever the distance.
        t.guide().NextPointerSpot();
        t.Frames(59);
        EXPECT_GT(engine::Vector3::Distance(t.pointer(), spot(i)), 1e-3f) << "spot " << i << " not yet";
        t.Frames(1);
        ExpectNear(t.pointer(), spot(i), "on the spot after 1 s");
    }
    EXPECT_EQ(t.guide().currentPointerTransform, 3);
    t.guide().NextPointerSpotDouble();
    t.Frames(40);
    ExpectNear(t.pointer(), spot(2), "the pointer stays on the last spot");
    EXPECT_EQ(t.guide().currentPointerTransform, 3);
    ASSERT_EQ(std::count_if(log.entries.begin(), log.entries.end(), [](const auto& e) { return e.level == engine::LogLevel::Error; }), 1);
}

TEST_F(PointerSpots, AnArchedGlideBowsLikeAVerticalSwapAndEndsOnItsSpotAtItsDepth) {
    t.guide().pointer->transform().SetPosition({0.5f, -2, 0});
    t.guide().currentPointerTransform = 2;  // (0.5, 0.5, 2): straight up
    t.guide().NextPointerSpotDouble();
    t.Frames(15);  // half way: the tent's bow is at its height, sideways
    ExpectNear(t.pointer(), {1.5f, -0.75f, 0}, "half way, bowed right by yCurve, at depth 0");
    t.Frames(15);
    ExpectNear(t.pointer(), spot(2), "exactly on the spot, at its own depth");
}

TEST_F(PointerSpots, ASpotIsReadWhenThePointerHeadsForIt) {
    spots[0]->transform().SetPosition({1, 1, 0});  // moved before: the pointer goes there
    t.guide().NextPointerSpot();
    t.Frames(30);
    spots[0]->transform().SetPosition({4, 4, 0});  // moved after: no change of course
    t.Frames(30);
    ExpectNear(t.pointer(), {1, 1, 0}, "where the spot was when the glide began");
}

TEST(TutorialHandOver, LevelTwoPopsInIsDealtAfter0Point3sAndThePointerMovesOnAfter0Point7s) {
    TutorialRig t;
    t.DealLevelOne();
    auto& one = t.guide().cardOne->transform();
    auto& two = t.guide().cardTwo->transform();
    EXPECT_EQ(one.localScale().x, 0) << "level two's columns wait at nothing";
    const int pointerSpot = t.guide().currentPointerTransform;
    t.guide().StartLevelTwo();
    EXPECT_EQ(one.localScale().x, 0);
    t.Frames(8);  // the linear pop-in: 8 of its 15 frames
    EXPECT_NEAR(one.localScale().x, 8.0f / 15 * t.guide().targetScale, 1e-4f);
    EXPECT_NEAR(two.localScale().y, 8.0f / 15 * t.guide().targetScale, 1e-4f);
    t.Frames(9);
    EXPECT_TRUE(t.levelTwo(0).cards.empty()) << "not yet at 0.28 s";
    t.Frames(1);
    EXPECT_FALSE(t.levelTwo(0).cards.empty()) << "dealt at 0.3 s";
    EXPECT_EQ(TutorialRig::Letters(t.levelTwo(1)), t.h.assets->content().tutorial.levelTwo[1].scramble);
    t.Frames(23);
    EXPECT_EQ(t.guide().currentPointerTransform, pointerSpot) << "not yet at 0.68 s";
    t.Frames(1);
    EXPECT_EQ(t.guide().currentPointerTransform, pointerSpot + 1) << "the next spot at 0.7 s";
}

// The hand on level one, U N T: it shows N first, then U.
struct GuideHand : ::testing::Test {
    TutorialRig t;
    void SetUp() override {
        t.DealLevelOne();
        t.Frames(30);  // the first glide has ended
    }
    game::TutorialCard& at(std::size_t slot) { return TutorialRig::card(t.levelOne(), slot); }
    // The fingertip's point on slot i of level one's column, `lowered` when it stands stepped down.
    Vector3 TipOn(std::size_t i, bool lowered = false) {
        const auto& tip = t.h.assets->content().tutorial.pointer.cardTip;
        return t.levelOne().SlotPosition(i) + Vector3{tip.x, tip.y - (lowered ? 0.3f : 0.0f), 0};
    }
};

TEST_F(GuideHand, OnTheScriptTheShownCardsLetterDecidesTheGlide) {
    ExpectNear(t.pointer(), TipOn(1), "the hand shows N");
    const int before = t.guide().currentPointerTransform;
    t.Tap(at(1));
    EXPECT_EQ(t.guide().currentPointerTransform, before + 1);
    t.Frames(15);  // an arched glide is half way and bowed sideways off the straight line
    EXPECT_GT(std::fabs(t.pointer().x - (TipOn(1).x + TipOn(0, true).x) / 2), 0.2f);
    t.Frames(15);
    ExpectNear(t.pointer(), TipOn(0), "then U");
    t.Tap(at(0));
    EXPECT_EQ(t.guide().currentPointerTransform, before + 2) << "U: a straight glide to the resting place";
    EXPECT_TRUE(t.guide().onScript());
}

// A new player taps U first, where the hand does not point. The script cannot go on from there
// (its next spot shows U, the card now picked): the hand finds its own way, and following it still
// spells the word.
TEST_F(GuideHand, ATapItDidNotShowSendsItItsOwnWayAndFollowingItStillSpellsTheWord) {
    const int before = t.guide().currentPointerTransform;
    t.Tap(at(0));
    EXPECT_FALSE(t.guide().onScript());
    EXPECT_EQ(t.guide().currentPointerTransform, before) << "no spot of the script is used off it";
    t.Frames(60);
    ExpectNear(t.pointer(), TipOn(1, true), "on N, stepped down below the picked U");
    t.TapAt(t.pointer());
    t.Frames(90);
    EXPECT_EQ(t.levelOne().CurrentWord(), u"NUT");
    const Vector3 rest = t.guide().pointerTransforms.at(2)->transform().position();
    ExpectNear(t.pointer(), rest, "resting beside the board once the word is spelled");
}

// Level two, B A X and O N P: the hand shows A, then O; as A and O trade places it already shows N.
// A tap on N while they fly is ignored by the swapper, yet the script's request would walk the hand
// on past N, and the player could never follow it to the end.
TEST_F(GuideHand, ATapThatTheSwapperIgnoresLeavesTheScript) {
    t.Tap(at(1));
    t.Frames(30);
    t.Tap(at(0));
    ASSERT_GE(t.h.FramesUntil([&] { return !t.levelTwo(0).cards.empty(); }, 600), 0);
    t.Frames(45);
    t.Tap(TutorialRig::card(t.levelTwo(0), 1));
    t.Frames(20);
    t.Tap(TutorialRig::card(t.levelTwo(1), 0));
    ASSERT_TRUE(t.swapper().secondCard);
    game::TutorialCard& n = TutorialRig::card(t.levelTwo(1), 1);
    ASSERT_TRUE(t.guide().Shows(n));
    const int before = t.guide().currentPointerTransform;
    t.Tap(n);
    EXPECT_EQ(t.guide().currentPointerTransform, before);
    EXPECT_FALSE(t.guide().onScript());
    // Following the hand from here spells both words.
    for (int taps = 0; taps < 6 && TutorialRig::Letters(t.levelTwo(1)) != "NAP"; ++taps) {
        t.Frames(70);
        t.TapAt(t.pointer());
    }
    t.Frames(30);
    EXPECT_EQ(TutorialRig::Letters(t.levelTwo(0)), "BOX");
    EXPECT_EQ(TutorialRig::Letters(t.levelTwo(1)), "NAP");
}

// A new player: waits for the hand to settle and taps exactly where it points; takes the win
// panel's button once it is up.
TEST(TutorialPlayedByThePointer, AFreshSaveGoesThroughBothLevelsToTheRoomWithThreeCoins) {
    const game::GameContent content = testing_support::ShippedContent();
    TutorialRig t(content);
    const int32_t start = content.currency.currencies.at(0).startAmount;
    t.TapPlay();
    engine::Vector3 last{};
    int still = 0, taps = 0, frames = 0;
    bool nextTapped = false;
    for (; frames < 60 * 60 && t.h.sceneIndex() == content.scenes.tutorialLevelIndex; ++frames) {
        auto* panel = game::GameLevelManager::instance ? game::GameLevelManager::instance->winningScreenElement.get() : nullptr;
        if (panel && panel->visible()) {
            if (!nextTapped && panel->shownAmount() >= 1) {
                const auto* rect = panel->gameObject().GetComponentInChildren<engine::Button>()->GetComponent<engine::UIRect>();
                t.h->input().QueueTap((rect->screenMin() + rect->screenMax()) / 2);
                nextTapped = true;
            }
            t.Frames(1);
            continue;
        }
        const Vector3 at = t.pointer();
        still = at == last ? still + 1 : 0;
        last = at;
        const engine::Vector2 screen = engine::Camera::main(*t.h.engine)->WorldToScreenPoint(at).xy();
        if (still == 10 && screen.x > 0 && screen.x < 1080 && screen.y > 0 && screen.y < 1920) {
            t.h->input().QueueTap(screen);
            ++taps;
        }
        t.Frames(1);
    }
    ASSERT_EQ(t.h.sceneIndex(), content.scenes.firstRoomIndex) << "after " << frames << " frames";
    const auto cardSpots = std::count_if(content.tutorial.spots.begin(), content.tutorial.spots.end(), [](const auto& s) { return s.onCard; });
    EXPECT_EQ(taps, cardSpots) << "every card the hand rested on was tapped once, and that solved both levels";
    EXPECT_LT(frames, 60 * 30) << "short: well under a minute, even with a player's pauses";

    t.h.FramesUntilLoaded();
    t.Frames(120);  // the award's coins land
    EXPECT_EQ(t.h.prefs().GetInt("Cash"), start + 3);
    EXPECT_FALSE(t.h.prefs().HasKey("FINISHED_TUTORIAL"));
    EXPECT_FALSE(t.h.prefs().HasKey("LEVEL_INDEX"));
    for (const auto& call : *t.h.analytics) EXPECT_EQ(call.text.find("complete"), std::string::npos) << "no level end: " << call.text;

    // The room leads on to the first word level: the tutorial counted as level 1.
    auto* next = t.h->Find("NextButton");
    ASSERT_NE(next, nullptr);
    const auto* rect = next->GetComponent<engine::UIRect>();
    t.h->input().QueueTap((rect->screenMin() + rect->screenMax()) / 2);
    t.Frames(1);
    t.h.FramesUntilLoaded();
    EXPECT_EQ(t.h.sceneIndex(), content.scenes.firstLevelIndex);
    EXPECT_EQ(t.h.prefs().GetInt("LEVEL_INDEX"), content.scenes.firstLevelIndex);
    EXPECT_EQ(t.h.prefs().GetInt("CURRENT_LEVEL"), 2);
}

}  // namespace
