/*
 * Taps cards on a board of one row and one column, dealt in a fixed order, and follows the pick
 * and the swap frame by frame. A first tap picks a card and makes the cards after it in its word
 * step aside. A second tap exchanges list places, parents and sorting orders at once, and flights
 * then carry the two cards to each other's homes. By the landing, 30 frames after the second tap,
 * the homes are exchanged, the collections have been asked to check their words, once for each
 * card, and the swapper is free for a new pick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/Composer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/TextVerticalAlignment.h"
#include "support/BoardTestHelpers.h"

using engine::ApproxEqual;
using engine::Vector2;
using engine::Vector3;
using game::Card;
using game::Collection;
using testing_support::BoardFixture;
using testing_support::Level;

namespace {

// Row CAT with slots at x = -1, 0, 1 (y 4); column DOG with slots at y = -0.1, -1, -1.9 (x 3).
game::WordLevel CatAndDog() { return Level({{"CAT", false, {0, 4}}, {"DOG", true, {3, -1}}}); }

// Shared board with listeners that record what the swapper and the two collections raise. A tap
// made during a flight also lands in selected, so that list shows what was tapped, not what was
// accepted.
struct SwapingManagerTest : ::testing::Test {
    BoardFixture f{CatAndDog()};
    std::vector<Card*> selected;
    int rowChecks = 0, columnChecks = 0;

    // TCA leaves the row unsolved, while the column already spells its word. That does not
    // complete it, since only a check does, so its cards can still be tapped and swapped.
    void SetUp() override {
        f.DealFixed({u"TCA", u"DOG"});
        f.swapper().OnCardSelected.AddListener([this](Card& card) { selected.push_back(&card); });
        f.collection(0).OnCollectionCheck.AddListener([this] { ++rowChecks; });
        f.collection(1).OnCollectionCheck.AddListener([this] { ++columnChecks; });
    }
    Collection& row() { return f.collection(0); }
    Collection& column() { return f.collection(1); }
    // True once a swap has landed or before a pick; a lone picked card keeps firstCard set, so the
    // board is not idle while it waits for its partner.
    bool Idle() { return !f.swapper().firstCard && !f.swapper().secondCard; }
};

// Where in the frame's draw order a card's face body is drawn (-1 when it is not drawn).
int DrawIndexOf(BoardFixture& f, const engine::DrawList& list, const Card& card) {
    const auto* face = card.GetComponent<engine::SpriteRenderer>();
    const Vector2 at = f.ScreenPoint(card.transform().position());
    const auto& commands = list.commands();
    // Commands run in draw order, so a higher index is drawn later and lies on top. The sprite
    // alone may not tell two cards apart, so the screen centre must match as well, and zero
    // softness narrows the match to the face body. The first match wins.
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (commands[i].sprite == face->sprite.get() && ApproxEqual(commands[i].center, at) && commands[i].softness == 0)
            return static_cast<int>(i);
    return -1;
}

// The picked card, and both cards while they fly, draw over every resting card (here the flight
// from the row crosses the column), and the sorting orders the board keeps are untouched by it.
TEST_F(SwapingManagerTest, PickedAndFlyingCardsDrawAboveRestingCardsWithTheirOrdersKept) {
    engine::Composer composer;
    engine::DrawList list;
    auto frame = [&] {
        composer.Compose(f.engine(), list);
        return &list;
    };
    // Composes the current frame again without advancing the clock, then finds each card in it.
    // Comparing the lowest lifted index with the highest resting one settles all six cards in a
    // single test.
    auto drawnOverAllOthers = [&](std::initializer_list<Card*> lifted) {
        frame();
        int lowestLifted = 1 << 30, highestResting = -1;
        for (std::size_t k = 0; k < 2; ++k)
            for (const auto& card : f.collection(k).cards) {
                const int at = DrawIndexOf(f, list, *card);
                EXPECT_GE(at, 0);
                const bool isLifted = std::find(lifted.begin(), lifted.end(), card.get()) != lifted.end();
                if (isLifted) lowestLifted = std::min(lowestLifted, at);
                else highestResting = std::max(highestResting, at);
            }
        return lowestLifted > highestResting;
    };
    Card& a = f.card(0, 0);  // the first of the row: every later row card draws over it at rest
    Card& b = f.card(1, 2);  // the last of the column
    const Vector2 ordersA = a.GetOrderLayers(), ordersB = b.GetOrderLayers();
    // Baseline: at rest this card must lie under some other card, or the same check after the tap
    // would prove nothing.
    ASSERT_FALSE(drawnOverAllOthers({&a}));
    f.Tap(a);
    EXPECT_TRUE(drawnOverAllOthers({&a}));
    EXPECT_EQ(a.GetOrderLayers(), ordersA);
    f.Frames(5);
    f.Tap(b);
    EXPECT_EQ(a.GetOrderLayers(), ordersB);  // exchanged at the swap, as before
    EXPECT_EQ(b.GetOrderLayers(), ordersA);
    // The check comes before the step, so the first pass looks at the very frame of the second tap
    // and the last one at a frame before the landing.
    for (int i = 0; i < f.SwapFrames() - 1; ++i) {
        EXPECT_TRUE(drawnOverAllOthers({&a, &b})) << "frame " << i << " of the flight";
        f.Frames(1);
    }
    f.Frames(2);
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(a.lifted());
    EXPECT_FALSE(b.lifted());
    // Landed, b is the row's first card again and draws under its neighbours.
    EXPECT_FALSE(drawnOverAllOthers({&b}));
}

TEST(SwapingManager, FirstTapPicksTheCardAndMovesTheCardsAfterItAside) {
    struct Case {
        std::size_t collection, slot;
        Vector3 step;
    };
    // The step runs along the word: 0.3 to the right in a row, 0.3 down in a column. Slot 2 is the
    // last of its word, so picking it moves nothing and its step is zero.
    for (const Case& c : {Case{0, 0, {0.3f, 0, 0}}, Case{0, 2, {}}, Case{1, 1, {0, -0.3f, 0}}}) {
        // Each case needs a fresh board, because a pick left over from the previous case would
        // turn this tap into the second one of a swap.
        BoardFixture b(CatAndDog());
        b.DealFixed({u"TCA", u"DOG"});
        std::vector<Vector3> before;
        for (std::size_t k = 0; k < 2; ++k)
            for (const auto& card : b.collection(k).cards) before.push_back(card->transform().position());
        Card& picked = b.card(c.collection, c.slot);
        b.Tap(picked);
        EXPECT_EQ(b.swapper().firstCard, &picked);
        EXPECT_FALSE(b.swapper().secondCard);
        EXPECT_EQ(b.Plays("cardPick"), 1);
        b.Frames(11);
        EXPECT_GT(picked.transform().localScale().x, 0.7f);  // pulsing
        b.Frames(1);
        // n walks the cards in the same order as they were stored in before. For the column's slot
        // 1, the picked card is n = 3 + 1 = 4 and only n = 5 is expected to move.
        std::size_t n = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            for (std::size_t i = 0; i < b.collection(k).cards.size(); ++i, ++n) {
                const Card& card = b.card(k, i);
                const bool after = k == c.collection && i > c.slot;
                EXPECT_EQ(card.transform().position(), after ? before[n] + c.step : before[n]) << k << "/" << i;
                EXPECT_EQ(card.GetCardPosition(), before[n]);  // home stays where it was
            }
        }
    }
}

TEST_F(SwapingManagerTest, SwapWithinARowExchangesListsAndOrdersAtOnceAndFliesHorizontally) {
    Card& a = f.card(0, 1);
    Card& b = f.card(0, 0);
    Card& aside = f.card(0, 2);
    const Vector3 homeA = a.GetCardPosition(), homeB = b.GetCardPosition(), homeAside = aside.GetCardPosition();
    const Vector2 ordersA = a.GetOrderLayers(), ordersB = b.GetOrderLayers();
    f.Tap(a);
    f.Frames(5);
    f.Tap(b);

    // No frame has been stepped since the second tap, yet T and C have already changed places in
    // the list: TCA reads CTA before either card arrives.
    EXPECT_EQ(row().GetCurrentWord(), u"CTA");
    EXPECT_EQ(row().cards[0], &a);
    EXPECT_EQ(row().cards[1], &b);
    EXPECT_EQ(a.GetOrderLayers(), ordersB);
    EXPECT_EQ(b.GetOrderLayers(), ordersA);
    EXPECT_EQ(f.Plays("cardSwap"), 1);
    EXPECT_EQ(selected, (std::vector<Card*>{&a, &b}));

    f.Frames(6);
    EXPECT_EQ(a.transform().localScale(), Vector3(0.7f, 0.7f, 0.7f));  // back at rest
    // Twelve frames after the swap began, the neighbour is back home, well before the flights end.
    f.Frames(6);
    EXPECT_EQ(aside.transform().position(), homeAside);
    // Frame 6 + 6 + 3 = 15 of 30. With homes at x = 0 and x = -1 on y = 4, both cards are at x =
    // -0.5, the first at y = 5 and the second at y = 3.
    f.Frames(3);  // half way: the two cards bow to opposite sides of the row
    EXPECT_TRUE(ApproxEqual(a.transform().position(), {(homeA.x + homeB.x) / 2, homeA.y + 1, 0}));
    EXPECT_TRUE(ApproxEqual(b.transform().position(), {(homeA.x + homeB.x) / 2, homeA.y - 1, 0}));
    // This is frame 29: the swapper still holds its cards and no check has been asked. Both change
    // on the next frame.
    f.Frames(14);
    EXPECT_FALSE(Idle());
    EXPECT_EQ(rowChecks, 0);
    f.Frames(1);
    EXPECT_EQ(a.transform().position(), homeB);
    EXPECT_EQ(b.transform().position(), homeA);
    EXPECT_EQ(a.GetCardPosition(), homeB);
    EXPECT_EQ(b.GetCardPosition(), homeA);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(rowChecks, 2);  // both cards' collection, which is the same one
    EXPECT_FALSE(row().IsCompleted());
}

TEST(SwapingManager, SwapBetweenARowAndAColumnExchangesCollectionsAndLayouts) {
    struct Case {
        bool firstInRow;
        bool bowInY;  // horizontal flights when the second card's collection is a column
    };
    // Both cases swap the same C and D, so the words and layouts must come out alike; only the
    // order of the taps, and with it the side the flights bow to, differs.
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        BoardFixture b(CatAndDog());
        b.DealFixed({u"TCA", u"DOG"});
        int checks[2] = {0, 0};
        b.collection(0).OnCollectionCheck.AddListener([&] { ++checks[0]; });
        b.collection(1).OnCollectionCheck.AddListener([&] { ++checks[1]; });
        Card& rowCard = b.card(0, 1);
        Card& columnCard = b.card(1, 0);
        Card& first = c.firstInRow ? rowCard : columnCard;
        Card& second = c.firstInRow ? columnCard : rowCard;
        const Vector3 homeFirst = first.GetCardPosition(), homeSecond = second.GetCardPosition();
        const Vector2 rowOrders = rowCard.GetOrderLayers(), columnOrders = columnCard.GetOrderLayers();
        b.Tap(first);
        b.Tap(second);

        EXPECT_EQ(b.collection(0).GetCurrentWord(), u"TDA");
        EXPECT_EQ(b.collection(1).GetCurrentWord(), u"COG");
        EXPECT_EQ(rowCard.GetParentCollection(), &b.collection(1));
        EXPECT_EQ(columnCard.GetParentCollection(), &b.collection(0));
        // Sorting orders belong to the slots, so each card takes over those of the place it moves
        // to and the overlap within each word stays the same.
        EXPECT_EQ(rowCard.GetOrderLayers(), columnOrders);
        EXPECT_EQ(columnCard.GetOrderLayers(), rowOrders);
        // The card now in the column taps on area 0 with its letter at the top; the one in the row the reverse.
        EXPECT_TRUE(rowCard.colliders[0]->enabled());
        EXPECT_FALSE(rowCard.colliders[1]->enabled());
        EXPECT_EQ(rowCard.letter->GetComponent<game::TextVerticalAlignment>()->alignment,
                  game::TextVerticalAlignment::Alignment::Top);
        EXPECT_TRUE(columnCard.colliders[1]->enabled());
        EXPECT_FALSE(columnCard.colliders[0]->enabled());
        EXPECT_EQ(columnCard.letter->GetComponent<game::TextVerticalAlignment>()->alignment,
                  game::TextVerticalAlignment::Alignment::Middle);

        b.Frames(15);
        // The homes are (0, 4) and (3, -0.1), so the middle is (1.5, 1.95). Bowing in y puts the
        // first card at (1.5, 2.95) and the second at (1.5, 0.95); bowing in x puts them at x =
        // 2.5 and x = 0.5.
        const Vector3 middle = (homeFirst + homeSecond) * 0.5f;
        const Vector3 bow = c.bowInY ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
        EXPECT_TRUE(ApproxEqual(first.transform().position(), middle + bow));
        EXPECT_TRUE(ApproxEqual(second.transform().position(), middle - bow));
        b.Frames(15);
        EXPECT_EQ(first.transform().position(), homeSecond);
        EXPECT_EQ(second.transform().position(), homeFirst);
        // The cards ended in different collections, so each is asked once, where a swap inside one
        // word asks the same collection twice.
        EXPECT_EQ(checks[0], 1);
        EXPECT_EQ(checks[1], 1);

        // The moved cards now answer taps in their new places.
        b.Tap(rowCard);
        EXPECT_EQ(b.swapper().firstCard, &rowCard);
    }
}

// The second tap runs as a swap of the card with itself: the swap sound plays, the neighbours
// return, and the row is checked twice, yet words, orders and parent come out unchanged.
TEST_F(SwapingManagerTest, TappingThePickedCardAgainLeavesTheBoardAsItWas) {
    Card& card = f.card(0, 0);
    const Vector3 home = card.GetCardPosition();
    const Vector2 orders = card.GetOrderLayers();
    f.Tap(card);
    f.Frames(3);
    f.Tap(card);
    EXPECT_EQ(selected, (std::vector<Card*>{&card, &card}));
    EXPECT_EQ(f.Plays("cardSwap"), 1);
    f.Frames(f.SwapFrames());
    EXPECT_EQ(card.transform().position(), home);
    EXPECT_EQ(f.card(0, 1).transform().position(), f.card(0, 1).GetCardPosition());
    EXPECT_EQ(row().GetCurrentWord(), u"TCA");
    EXPECT_EQ(card.GetOrderLayers(), orders);
    EXPECT_EQ(card.GetParentCollection(), &row());
    EXPECT_TRUE(Idle());
    EXPECT_EQ(rowChecks, 2);
}

TEST_F(SwapingManagerTest, TapsDuringTheFlightsAreOnlyReported) {
    Card& a = f.card(0, 0);
    Card& b = f.card(1, 2);
    Card& third = f.card(1, 0);
    f.Tap(a);
    f.Tap(b);
    f.Frames(9);
    // This watches the card below the tapped one, which would step 0.3 down if the tap were taken
    // as a pick.
    const Vector3 thirdAt = f.card(1, 1).transform().position();
    f.Tap(third);
    EXPECT_EQ(selected, (std::vector<Card*>{&a, &b, &third}));
    EXPECT_EQ(f.swapper().firstCard, &a);
    EXPECT_EQ(f.swapper().secondCard, &b);
    EXPECT_EQ(f.Plays("cardPick"), 1);
    EXPECT_EQ(f.Plays("cardSwap"), 1);
    // The 9 frames before the third tap, the frame of that tap and these 20 make the 30 of the
    // flight, so the swap lands on time despite the extra tap.
    f.Frames(20);
    EXPECT_EQ(third.transform().localScale(), Vector3(0.7f, 0.7f, 0.7f));
    EXPECT_EQ(f.card(1, 1).transform().position(), thirdAt);  // nothing stepped aside for it
    EXPECT_TRUE(Idle());
    EXPECT_EQ(row().GetCurrentWord(), u"GCA");
    EXPECT_EQ(column().GetCurrentWord(), u"DOT");
}

TEST_F(SwapingManagerTest, ACardStandingAsideSettlesOnTheFirstCardsHome) {
    Card& first = f.card(0, 0);
    Card& aside = f.card(0, 2);
    const Vector3 homeFirst = first.GetCardPosition(), homeAside = aside.GetCardPosition();
    f.Tap(first);
    // Twelve frames let the neighbour finish its step, so it is tapped at x = 1.3 instead of its
    // home at x = 1.
    f.Frames(12);
    f.Tap(aside);  // where it stands now, 0.3 to the right of its home
    f.Frames(f.SwapFrames());
    EXPECT_EQ(aside.transform().position(), homeFirst);
    // The first card lands on the home at x = 1, not at x = 1.3 where its partner stood when
    // tapped.
    EXPECT_EQ(first.transform().position(), homeAside);
    EXPECT_EQ(row().GetCurrentWord(), u"ACT");
}

TEST(SwapingManager, TapAreasAreThePartOfEachCardThatShows) {
    struct Case {
        std::size_t collection, slot;
        Vector3 offset;
        std::size_t picked;
    };
    // Offsets are taken from a card's centre on either side of the border with the next card. The
    // row's first card is at x = -1: a tap at -0.65 still picks it, one at -0.55 picks its
    // neighbour. In the column, from y = -0.1, the taps fall at -0.35 and -0.45.
    const Case cases[] = {
        {0, 0, {0.35f, 0, 0}, 0}, {0, 0, {0.45f, 0, 0}, 1},     // a row's right edge lies under the next card
        {1, 0, {0, -0.25f, 0}, 0}, {1, 0, {0, -0.35f, 0}, 1},  // a column's bottom edge likewise
    };
    for (const Case& c : cases) {
        BoardFixture b(CatAndDog());
        b.DealFixed({u"TCA", u"DOG"});
        b.TapAt(b.card(c.collection, c.slot).transform().position() + c.offset);
        EXPECT_EQ(b.swapper().firstCard, &b.card(c.collection, c.picked)) << c.collection << "/" << c.slot << " " << c.offset.x;
    }
}

}  // namespace
