/*
 * Plays a small four-part room through taps and frames, and checks what buying does to the purse,
 * the stored progress, the tags, the tutorial pointer and the room's completion. Each test seeds
 * stored values, lets RoomRig boot the game and enter the room, and then reads the outcome from
 * the preferences, the manager and the recorded events. A purchase has two stages: coins and keys
 * change at the tap, while the price text, the pop-in and the completion follow as frames pass, so
 * many checks stand on both sides of LetCoinsLand. References to a button or manager hold for one
 * visit and are fetched again after LeaveAndReturn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/rooms/RoomTestRig.h"

using testing_support::RoomRig;

namespace {

// A pop-in keeps the scale of its last frame (14/15 of the way along the straight test curve).
bool Shown(engine::GameObject& part) { return part.transform().localScale().x > 0.9f; }

TEST(RoomManager, AFreshRoomShowsItsCounterAnEmptyBarAndSendsThePointerToItsFirstSpot) {
    RoomRig r({{"Cash", 0}});
    auto& m = r.manager();
    EXPECT_EQ(m.roomCounter->text, "Room 1");
    EXPECT_EQ(m.roomProgressFill->fillAmount, 0.0f);
    EXPECT_EQ(m.purchasePerVist, 0);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(Shown(r.part(i))) << "part " << i;
    EXPECT_EQ(r.button(0).priceText->text, "30");
    EXPECT_EQ(r.DesignEvents().back(), "Enter:Room 1");

    // The pointer glides for one second and rests on spot 0.
    auto& tutorial = *game::RoomTutorialManager::instance;
    const engine::Vector3 spot0 = tutorial.pointerTransforms[0]->transform().position();
    // Checked first, so that the arrival below proves a movement and not a pointer that was placed
    // on the spot from the start.
    EXPECT_NE(tutorial.pointer->transform().position(), spot0);
    r.h.Frames(60);
    EXPECT_EQ(tutorial.pointer->transform().position(), spot0);
    // The index already names the spot of the next glide, so it reads 1 while the pointer rests on
    // spot 0.
    EXPECT_EQ(tutorial.currentPointerTransform, 1);
}

TEST(RoomManager, ARoomEnteredAgainShowsWhatWasBoughtAndCountsThisVisitAfresh) {
    // Two of the four parts count as bought, hence a bar at 2 / 4 = 0.5. They belong to earlier
    // visits, so they raise soldCount but not this visit's purchases.
    RoomRig r({{"CURRENT_ROOM0Test1", 1}, {"CURRENT_ROOM0Test3", 1}, {"CURRENT_ROOM0Test2", 2}, {"Cash", 0}});
    auto& m = r.manager();
    EXPECT_TRUE(Shown(r.part(1)));
    EXPECT_TRUE(Shown(r.part(3)));
    EXPECT_FALSE(Shown(r.part(2))) << "a value other than 1 is not bought";
    EXPECT_FALSE(r.button(1).gameObject().activeSelf());
    EXPECT_TRUE(r.button(2).gameObject().activeSelf());
    EXPECT_EQ(m.roomProgressFill->fillAmount, 0.5f);
    EXPECT_EQ(m.soldCount, 2);
    EXPECT_EQ(m.purchasePerVist, 0);
}

TEST(PurchaseButton, EnoughCoinsBuyThePartOutrightAndItPopsInAfterTheLastCoin) {
    RoomRig r({{"Cash", 100}});
    // Taken once the room is open, so that saves made while booting and loading do not count as
    // the tap's.
    const int storesBefore = r.h.backend->StoreCount();
    auto& b = r.button(0);
    r.Tap(b);
    EXPECT_EQ(r.cash(), 70);
    EXPECT_EQ(r.h.prefs().GetInt("CURRENT_ROOM0Test0"), 1);
    EXPECT_GT(r.h.backend->StoreCount(), storesBefore) << "saved at the tap";
    EXPECT_EQ(r.h.backend->Stored().at("Cash"), 70);
    EXPECT_TRUE(b.sold);
    EXPECT_EQ(r.manager().roomProgressFill->fillAmount, 0.25f) << "the bar counts the part before its coins land";
    EXPECT_EQ(r.manager().purchasePerVist, 1);
    // The purchase is complete in the stored values, yet the tag still shows the full price,
    // because it counts down with the coins.
    EXPECT_EQ(b.priceText->text, "30");

    r.LetCoinsLand(30);
    EXPECT_EQ(b.priceText->text, "0");
    EXPECT_FALSE(b.gameObject().activeSelf()) << "the button shrank away";
    EXPECT_TRUE(Shown(r.part(0)));
    EXPECT_EQ(r.Plays("unlock"), 1);
    // The Price key holds what is left of a part paid in shares, so a part bought in one go leaves
    // none behind.
    EXPECT_FALSE(r.h.prefs().HasKey("CURRENT_ROOM0Test0Price"));
}

TEST(PurchaseButton, TooFewCoinsPayPartOfThePriceWhichIsKeptAcrossVisits) {
    RoomRig r({{"Cash", 12}});
    auto& b = r.button(0);
    r.Tap(b);
    EXPECT_EQ(r.cash(), 0);
    // The remainder is stored, not the sum paid: 30 - 12 = 18. The next visit takes its price
    // straight from it.
    EXPECT_EQ(r.h.backend->Stored().at("CURRENT_ROOM0Test0Price"), 18);
    EXPECT_FALSE(b.sold);
    EXPECT_EQ(b._price, 18);
    EXPECT_EQ(r.manager().purchasePerVist, 0) << "a partial payment is no purchase";
    r.LetCoinsLand(12);
    EXPECT_EQ(b.priceText->text, "18");
    EXPECT_TRUE(b.gameObject().activeSelf());
    EXPECT_FALSE(Shown(r.part(0)));

    r.LeaveAndReturn();
    EXPECT_EQ(r.button(0).priceText->text, "18");
    EXPECT_EQ(r.button(0)._price, 18);
}

TEST(PurchaseButton, TheBalanceDecidesBetweenBuyingPayingAndNothing) {
    struct Case {
        const char* name;
        int32_t cash;
        bool sold;
        int32_t cashAfter;
        bool pricePartlyPaid;
    };
    // Part 1 costs 10, so the cases lie on and just below the limit: 10 buys it, 9 leaves a
    // remainder of 1 under the Price key, and 0 must not write that key at all.
    const Case cases[] = {
        {"the balance equals the price", 10, true, 0, false},
        {"one coin short", 9, false, 0, true},
        {"no coins", 0, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoomRig r({{"Cash", c.cash}});
        const int storesBefore = r.h.backend->StoreCount();
        r.Tap(r.button(1));
        EXPECT_EQ(r.button(1).sold, c.sold);
        EXPECT_EQ(r.cash(), c.cashAfter);
        EXPECT_EQ(r.h.prefs().HasKey("CURRENT_ROOM0Test1Price"), c.pricePartlyPaid);
        if (c.cash == 0) {
            EXPECT_EQ(r.h.backend->StoreCount(), storesBefore) << "nothing paid, nothing saved";
        }
    }
}

TEST(RoomTutorialManager, TheTutorialButtonSendsThePointerOnAndEndsTheTutorialEvenWithoutCoins) {
    RoomRig r({{"Cash", 0}});
    auto& tutorial = *game::RoomTutorialManager::instance;
    // Lets the first glide reach spot 0, so the later move to spot 1 can come only from the tap.
    r.h.Frames(60);
    r.Tap(r.button(0));
    EXPECT_TRUE(r.h.prefs().HasKey("RoomTutorial"));
    r.h.Frames(60);
    EXPECT_EQ(tutorial.pointer->transform().position(), tutorial.pointerTransforms[1]->transform().position());

    // Next visit: the pointer stays where the scene put it.
    r.LeaveAndReturn();
    // The new visit has its own manager, so the reference taken above must not be used any more.
    auto& again = *game::RoomTutorialManager::instance;
    const engine::Vector3 start = again.pointer->transform().position();
    r.h.Frames(60);
    EXPECT_EQ(again.pointer->transform().position(), start);
    EXPECT_EQ(again.currentPointerTransform, 0);
}

TEST(RoomTutorialManager, LeavingBeforeTheTutorialTapStartsItOverNextTime) {
    RoomRig r({{"Cash", 0}});
    // The pointer has arrived by now, which shows that watching it is not enough: only the tap
    // stores the key that ends the tutorial.
    r.h.Frames(60);
    r.LeaveAndReturn();
    EXPECT_FALSE(r.h.prefs().HasKey("RoomTutorial"));
    r.h.Frames(60);
    auto& tutorial = *game::RoomTutorialManager::instance;
    EXPECT_EQ(tutorial.pointer->transform().position(), tutorial.pointerTransforms[0]->transform().position());
}

TEST(RoomManager, TheLastPartCompletesTheRoomOnceWithASwingAndConfetti) {
    RoomRig r({{"CURRENT_ROOM0Test0", 1}, {"CURRENT_ROOM0Test1", 1}, {"Cash", 100}});
    auto& m = r.manager();
    // Noted before the purchases, as the expected next room is worked out from the scene the test
    // began in.
    const int scene = r.h.sceneIndex();
    engine::Transform& room = m.roomTransform->transform();
    const engine::Vector3 restScale = room.localScale();
    // The last two parts bought in quick succession: both pop-ins end after the bar is full.
    r.Tap(r.button(2));
    r.Tap(r.button(3));
    EXPECT_EQ(m.roomProgressFill->fillAmount, 1.0f);
    EXPECT_FALSE(r.h.prefs().HasKey("GAME_ROUND")) << "completion waits for the pop-in";
    // The two flights start a frame apart and run side by side, so waiting for ten coins covers
    // both.
    r.LetCoinsLand(10);
    EXPECT_EQ(r.h.prefs().GetInt("CURRENT_ROOM"), scene + 1);
    // Both pop-ins end with the bar already full, so a completion for each of them would make this
    // 2.
    EXPECT_EQ(r.h.prefs().GetInt("GAME_ROUND"), 1) << "one room, one completion";
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(r.h.prefs().HasKey("CURRENT_ROOM0Test" + std::to_string(i))) << "round 0's keys are never read again";
    }
    EXPECT_TRUE(m.completed());
    std::vector<std::string> completions;
    for (const auto& e : r.DesignEvents())
        if (e.rfind("Completed:", 0) == 0) completions.push_back(e);
    EXPECT_EQ(completions, (std::vector<std::string>{"Completed:Room 1"}));
    EXPECT_EQ(m.roomCounter->text, "Room 1") << "the counter moves on with the next room";

    // The swing: out along the curves and back where it began, then the confetti.
    m.PlayRoomAnimation();
    // Halfway through the 30-frame swing, where the scale is well away from rest. The 16 frames
    // that follow make 31, one past its end.
    r.h.Frames(15);
    EXPECT_GT(room.localScale().x, restScale.x);
    r.h.Frames(16);
    EXPECT_EQ(room.localScale(), restScale);
    EXPECT_TRUE(m.confetiParticles->isPlaying());
    // One burst from the completion and one from the swing just played.
    EXPECT_GE(m.confetiParticles->playCount(), 2);
    EXPECT_EQ(r.h.prefs().GetInt("GAME_ROUND"), 1) << "playing the swing again stores nothing";
}

TEST(PurchaseButton, ATapOnABoughtButtonWhileItsCoinsFlySpendsNothing) {
    RoomRig r({{"Cash", 100}});
    r.Tap(r.button(0));
    // Still early in a flight of 30 coins, so the button is on screen and can be tapped. A second
    // charge would leave 40 coins instead of 70.
    r.h.Frames(10);
    r.Tap(r.button(0));
    EXPECT_EQ(r.cash(), 70);
    r.LetCoinsLand(30);
    EXPECT_EQ(r.cash(), 70);
    EXPECT_EQ(r.manager().purchasePerVist, 1);
}

TEST(RoomManager, TheExitEventCountsOutrightPurchasesOnly) {
    // 25 coins buy two parts at 10 each, and the last 5 are a share of the third, so the event
    // must report 2 and not 3.
    RoomRig r({{"Cash", 25}});
    r.Tap(r.button(1));
    r.Tap(r.button(2));
    r.Tap(r.button(0));  // 5 coins left go into the 30-coin part
    r.LetCoinsLand(10);
    r.TapNext();
    r.h.FramesUntilLoaded();
    // Compares just the beginning, since the event's text may go on after the count.
    EXPECT_EQ(r.DesignEvents().back().rfind("Exit:Room 1: PurchasesDone :2", 0), 0u) << r.DesignEvents().back();
}

TEST(RoomManager, WhileTheSettingsAreShownTheRoomTakesNoTaps) {
    RoomRig r({{"Cash", 100}});
    r.SetSettingsShown(true);
    // Straight to the button: on screen the settings panel lies over it and takes the tap itself.
    r.h.engine->SendTapped(r.button(1).gameObject());
    // The way out is blocked too: a call made directly, without the button, must not start a load.
    r.manager().NextLevel();
    EXPECT_EQ(r.cash(), 100);
    EXPECT_FALSE(r.h.levels().isLoading());
    r.SetSettingsShown(false);
    // The same tap now works, so it was the settings screen that held it back before.
    r.Tap(r.button(1));
    EXPECT_EQ(r.cash(), 90);
}

// Three requests to leave, two by call and one by tap, count as one: the level goes from the rig's
// 2 to 3, not to 5, and the stored index is the scene after the last active one, 3 + 1 = 4.
TEST(RoomManager, ADoubleTapOnNextAdvancesTheStoredLevelOnce) {
    RoomRig r({{"Cash", 0}});
    r.h.levels().lastActiveScene = 3;
    r.manager().NextLevel();
    r.manager().NextLevel();
    r.TapNext();
    r.h.FramesUntilLoaded();
    EXPECT_EQ(r.h.prefs().GetInt("CURRENT_LEVEL"), 3);
    EXPECT_EQ(r.h.prefs().GetInt("LEVEL_INDEX"), 4);
}

}  // namespace
