/*
 * Plays word boards from start to finish on a test fixture and checks what the player would see
 * and hear. A tap on play starts the deal, and once the intro frames have run, two card taps pick
 * the first and second card of a swap. Frames then have to be run before results are read, since
 * swaps and closings take time. The outcome is judged by listeners, sound counts, the checkpoint
 * and the state of the collections.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/board/BoardText.h"
#include "support/BoardTestHelpers.h"

using engine::Vector3;
using game::Card;
using testing_support::BoardFixture;
using testing_support::Level;

namespace {

TEST(WordBoard, SettingsOpenBlocksPlayAndCardTaps) {
    BoardFixture f(Level({{"CAT", false, {0, 4}}, {"DOG", true, {3, -1}}}));
    std::vector<Card*> selected;
    f.swapper().OnCardSelected.AddListener([&](Card& card) { selected.push_back(&card); });

    // The screen is opened twice, before the deal and after it, because the play control and the
    // cards are separate ways in and each has to be blocked.
    f.settingsScreen->Show(true);
    f.TapPlay();
    EXPECT_FALSE(f.shuffler().GetGameState());
    EXPECT_TRUE(f.board.tapToPlay->visible());
    EXPECT_TRUE(f.collection(0).cards.empty());
    EXPECT_EQ(f.Plays("shuffle"), 0);

    f.settingsScreen->Hide(true);
    f.TapPlay();
    EXPECT_TRUE(f.shuffler().GetGameState());
    f.Frames(f.IntroFrames());

    f.settingsScreen->Show(true);
    f.Tap(f.card(0, 0));
    f.Tap(f.card(1, 0));
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(f.swapper().firstCard);
    EXPECT_EQ(f.Plays("cardPick"), 0);

    f.settingsScreen->Hide(true);
    f.Tap(f.card(0, 0));
    // The list holds exactly this one card, so the two taps made under the open settings were
    // dropped and not kept for later.
    EXPECT_EQ(selected, std::vector<Card*>{&f.card(0, 0)});
}

TEST(WordBoard, DealtCardsLandOnTheSlotsTheLevelLayoutGives) {
    const game::WordLevel level = Level({{"LOFT", false, {0.5f, 5}}, {"ROOM", true, {-3.5f, 0}}});
    BoardFixture f(level);
    f.TapPlay();
    f.Frames(f.IntroFrames());
    for (std::size_t k = 0; k < level.words.size(); ++k) {
        const auto slots = game::CardSlots(level.words[k], f.content);
        // Sizes are compared first, and a mismatch ends the test, because the loop below indexes
        // the cards by slot number.
        ASSERT_EQ(slots.size(), f.collection(k).cards.size());
        for (std::size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(f.card(k, i).GetCardPosition(), Vector3(slots[i]));
    }
}

TEST(WordBoard, EverySolvedWordCompletesExactlyOnce) {
    struct Case {
        game::WordLevel level;
        std::vector<std::u16string> dealt;
        std::size_t a[2], b[2];  // the swap: collection and slot of each card
        std::vector<std::u16string> popups;
    };
    // In the first case, swapping slots 0 and 1 turns ACT into CAT. In the second, the G of CAG
    // and the T of DOT, both in slot 2, change places and give CAT and DOG.
    const Case cases[] = {
        // A swap within the word: the row tests itself twice on landing.
        {Level({{"CAT", false, {0, 4}}}), {u"ACT"}, {0, 0}, {0, 1}, {u"CAT"}},
        // One swap across two rows solves both.
        {Level({{"CAT", false, {0, 4}}, {"DOG", false, {0, 1}}}), {u"CAG", u"DOT"}, {0, 2}, {1, 2}, {u"CAT", u"DOG"}},
    };
    for (const Case& c : cases) {
        BoardFixture f(c.level);
        f.DealFixed(c.dealt);
        std::vector<std::u16string> popups;
        f.board.textPopup->OnPopupText.AddListener([&](const std::u16string& text) { popups.push_back(text); });
        f.Tap(f.card(c.a[0], c.a[1]));
        f.Tap(f.card(c.b[0], c.b[1]));
        f.Frames(240);
        ASSERT_FALSE(popups.empty());
        // Both closings end in one frame: the label keeps the later request.
        EXPECT_EQ(f.board.textPopup->popupText->text, game::ToUtf8(popups.back()));
        // Sorting makes the comparison independent of which word closes first. It has to come
        // after the label check, which needs the last announced word at the back.
        std::sort(popups.begin(), popups.end());
        EXPECT_EQ(popups, c.popups);
        const auto words = static_cast<int>(c.popups.size());
        EXPECT_EQ(f.progress->currentCheckpoint, words);
        EXPECT_EQ(f.Plays("collectionCompleted"), words);
        for (std::size_t k = 0; k < c.level.words.size(); ++k) {
            game::Collection& collection = f.collection(k);
            EXPECT_TRUE(collection.IsCompleted());
            EXPECT_TRUE(collection.collectionClosed);
            EXPECT_EQ(collection.confetieParticles->playCount(), 1);
            for (const auto& card : collection.cards) {
                EXPECT_EQ(card->transform().position(), collection.transform().position());
                // Passes only if both colliders are off.
                EXPECT_FALSE(card->colliders[0]->enabled() || card->colliders[1]->enabled());
            }
        }
        // Runs on after the closing, so that a late second completion would show up as an extra
        // checkpoint or popup.
        f.Frames(120);
        EXPECT_EQ(f.progress->currentCheckpoint, words);
        EXPECT_EQ(static_cast<int>(popups.size()), words);
    }
}

TEST(WordBoard, AThreeWordBoardPlaysToTheEndThroughTapsAlone) {
    const game::WordLevel level = Level({{"LOFT", false, {0.5f, 5}}, {"ROOM", true, {-3.5f, 0}}, {"CARD", false, {1, -4}}});
    BoardFixture f(level, testing_support::ShippedBoardContent(), 2024);
    int popups = 0;
    f.board.textPopup->OnPopupText.AddListener([&](const std::u16string&) { ++popups; });
    f.TapPlay();
    f.Frames(f.IntroFrames() + 1);

    // Worked out from the cards as dealt, so the intro must have finished.
    const auto swaps = testing_support::SolvingSwaps(f.board.collections);
    ASSERT_FALSE(swaps.empty());
    // Both picks must be empty before the next pair, or its first tap would not land as the first
    // card.
    auto idle = [&] { return !f.swapper().firstCard && !f.swapper().secondCard; };
    for (const auto& [a, b] : swaps) {
        f.Tap(*a);
        ASSERT_EQ(f.swapper().firstCard, a);
        f.Tap(*b);
        ASSERT_EQ(f.swapper().secondCard, b);
        ASSERT_GE(f.test->FramesUntil(idle, 120), 0);
    }
    auto closed = [&] {
        return std::all_of(f.board.collections.begin(), f.board.collections.end(), [](const auto& c) { return c->collectionClosed; });
    };
    ASSERT_GE(f.test->FramesUntil(closed, 600), 0);
    EXPECT_EQ(f.progress->currentCheckpoint, 3);
    EXPECT_EQ(popups, 3);
    EXPECT_EQ(f.Plays("collectionCompleted"), 3);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(f.collection(k).GetCurrentWord(), f.collection(k).GetCorrectWord());
}

}  // namespace
