// The tutorial's board: the scripted deal, its cards' taps and pulses, the swapper's rules and
// flights, and its columns' check, wave, close and completion.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/TextPopup.h"
#include "game/content/WordLevel.h"
#include "game/level/GameLevelManager.h"
#include "support/GameHarness.h"
#include "tests/game/tutorial/TutorialRig.h"

using engine::Vector3;
using game::TutorialCard;
using game::TutorialCollection;
using testing_support::ExpectNear;
using testing_support::TutorialRig;

namespace {

Vector3 SlotOf(const game::GameContent& content, std::size_t column, std::size_t letters, std::size_t slot) {
    const game::SlotOffsets o = game::SlotOffsetsFor(letters, true, content.board);
    const engine::Vector2 at = content.tutorial.collections.at(column).position + o.startOffset + o.cardsOffset * (slot + 1.0f);
    return {at.x, at.y, 0};
}

TEST(TutorialDeal, EveryRunDealsTheWrittenScramblesAndDrawsNoRandomNumber) {
    for (uint64_t seed : {1u, 99u}) {
        // Sound off: a sound effect draws its pitch and volume.
        TutorialRig t(testing_support::LinearTutorialContent(), {{"SFX_STATE", 0}});
        t.h->random().Seed(seed);
        t.DealLevelOne();
        const auto& content = t.h.assets->content();
        EXPECT_EQ(TutorialRig::Letters(t.levelOne()), content.tutorial.levelOne[0].scramble);
        for (std::size_t i = 0; i < 3; ++i) {
            TutorialCard& card = TutorialRig::card(t.levelOne(), i);
            ExpectNear(card.transform().position(), SlotOf(content, 0, 3, i), "each card lands one step further down");
            EXPECT_EQ(card.GetParentCollection(), &t.levelOne());
            EXPECT_EQ(card.GetIndex(), 0) << "the deal sets no index";
            // Later cards draw above earlier ones.
            const auto orders = card.GetOrderLayers();
            EXPECT_EQ(orders.x, content.board.card.faceOrder + static_cast<float>(i) + 1);
            EXPECT_EQ(orders.y, content.board.card.letterOrder + static_cast<float>(i) + 1);
        }
        engine::Random untouched(seed);
        EXPECT_EQ(t.h->random().NextUInt(), untouched.NextUInt()) << "seed " << seed;
        EXPECT_FALSE(t.shuffler().tapToPlayButton->visible());
    }
}

TEST(TutorialDeal, ACardTakesNoTapUntilItHasLandedAndTheShuffleStringIsAPermutation) {
    TutorialRig t;
    t.TapPlay();
    EXPECT_EQ(t.Plays("shuffle"), 1);
    t.Frames(10);
    TutorialCard& flying = TutorialRig::card(t.levelOne(), 1);
    t.Tap(flying);
    EXPECT_FALSE(t.swapper().firstCard) << "a card in mid-air would trade a mid-air point";
    t.Frames(25);
    t.Tap(flying);
    EXPECT_EQ(t.swapper().firstCard, &flying);

    std::u16string shuffled = t.shuffler().ShuffleString(u"LETTERS");
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, u"EELRSTT");
}

// The tap as the card itself handles it (a tap on its collider arrives here).
struct CardTaps : ::testing::Test {
    TutorialRig t;
    std::vector<TutorialCard*> heard;
    void SetUp() override {
        t.DealLevelOne();
        for (std::size_t i = 0; i < 3; ++i)
            TutorialRig::card(t.levelOne(), i).OnTutorialCardClick.AddListener(
                [this](TutorialCard& c, int32_t, Vector3) { heard.push_back(&c); });
        t.swapper().RemoveListeners();  // the pointer's steps alone
    }
};

TEST_F(CardTaps, TheSettingsScreenBlocksThem) {
    t.OpenSettings(true);
    const int before = t.guide().currentPointerTransform;
    TutorialRig::card(t.levelOne(), 1).RunTapped();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(t.guide().currentPointerTransform, before);
    t.OpenSettings(false);
    TutorialRig::card(t.levelOne(), 1).RunTapped();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(CardTaps, StopAnimationOnARestingCardStillEasesBackWithinATenthOfASecond) {
    TutorialCard& card = TutorialRig::card(t.levelOne(), 0);
    card.transform().SetLocalScale({1.2f, 1.2f, 1.2f});
    card.StopAnimation();
    t.Frames(6);
    EXPECT_FLOAT_EQ(card.transform().localScale().x, card.originalScale);
    EXPECT_FALSE(card.c_cardScale);
}

// Level one is the column U N T; taps on its cards make the swaps.
struct TutorialSwaps : ::testing::Test {
    TutorialRig t;
    void SetUp() override { t.DealLevelOne(); }
    TutorialCard& at(std::size_t slot) { return TutorialRig::card(t.levelOne(), slot); }
};

TEST_F(TutorialSwaps, APickStepsTheLaterCardsDownAndTheSecondTapStepsThemBack) {
    const auto& content = t.h.assets->content();
    TutorialCard& u = at(0);
    TutorialCard& n = at(1);
    TutorialCard& tee = at(2);
    t.Tap(u);
    EXPECT_EQ(t.Plays("cardPick"), 1);
    ExpectNear(n.GetCardPosition(), SlotOf(content, 0, 3, 1), "where it stood before the step");
    t.Frames(11);
    EXPECT_GT(n.transform().position().y, SlotOf(content, 0, 3, 1).y - 0.3f) << "still stepping";
    t.Frames(1);
    ExpectNear(n.transform().position(), SlotOf(content, 0, 3, 1) + Vector3{0, -0.3f, 0}, "0.3 down in 0.2 s");
    ExpectNear(tee.transform().position(), SlotOf(content, 0, 3, 2) + Vector3{0, -0.3f, 0}, "and the card after it");
    ExpectNear(u.transform().position(), SlotOf(content, 0, 3, 0), "the picked card stays");
    EXPECT_GT(u.transform().localScale().x, u.originalScale) << "pulsing";

    // The second tap, on the stepped-down T: the two trade their places in the column, and the
    // T's is the one it stepped down from, so both land on their slots.
    t.Tap(tee);
    EXPECT_EQ(t.Plays("cardSwap"), 1);
    t.Frames(12);
    EXPECT_NEAR(n.transform().position().y, SlotOf(content, 0, 3, 1).y, 1e-4f) << "N stepped back in 0.2 s";
    t.Frames(19);
    ExpectNear(u.transform().position(), SlotOf(content, 0, 3, 2), "U in T's slot");
    ExpectNear(tee.transform().position(), SlotOf(content, 0, 3, 0), "T in U's slot");
    EXPECT_EQ(TutorialRig::Letters(t.levelOne()), "TNU");
    EXPECT_FLOAT_EQ(u.transform().localScale().x, u.originalScale);
    EXPECT_FALSE(t.swapper().firstCard);
}

TEST_F(TutorialSwaps, AThirdTapDuringTheFlightsChangesNothing) {
    t.Tap(at(1));
    t.Tap(at(0));
    t.Frames(5);
    const int sounds = static_cast<int>(t.h.audio().plays().size());
    const std::string letters = TutorialRig::Letters(t.levelOne());
    t.Tap(at(2));
    EXPECT_EQ(static_cast<int>(t.h.audio().plays().size()), sounds) << "no sound";
    EXPECT_EQ(TutorialRig::Letters(t.levelOne()), letters);
    EXPECT_NE(t.swapper().secondCard, &at(2));
}

TEST_F(TutorialSwaps, ACardSwappedWithItselfEndsWhereItStartedAndItsColumnIsChecked) {
    const auto& content = t.h.assets->content();
    TutorialCard& n = at(1);
    int checks = 0;
    t.levelOne().OnCollectionCheck.AddListener([&] { ++checks; });
    const auto orders = n.GetOrderLayers();
    t.Tap(n);
    t.Tap(n);
    t.Frames(15);
    EXPECT_GT(std::abs(n.transform().position().x - SlotOf(content, 0, 3, 1).x), 0.1f) << "it wobbles";
    t.Frames(20);
    ExpectNear(n.transform().position(), SlotOf(content, 0, 3, 1), "back where it was");
    EXPECT_EQ(TutorialRig::Letters(t.levelOne()), "UNT");
    EXPECT_EQ(n.GetOrderLayers(), orders);
    EXPECT_EQ(checks, 2);
}

TEST(TutorialSwapsAcross, TwoColumnsTradeCardsByTheHorizontalFlight) {
    TutorialRig t;
    t.DealLevelOne();
    // Level two by hand, as the hand-over deals it.
    t.shuffler().ShuffleCardsLevelTwo();
    t.Frames(31);
    TutorialCollection& box = t.levelTwo(0);
    TutorialCollection& nap = t.levelTwo(1);
    TutorialCard& a = TutorialRig::card(box, 1);
    TutorialCard& o = TutorialRig::card(nap, 0);
    const Vector3 pa = a.transform().position(), po = o.transform().position();
    const auto ordersA = a.GetOrderLayers(), ordersO = o.GetOrderLayers();
    t.Tap(a);
    t.Tap(o);
    t.Frames(14);  // a quarter and more into the flight: the bow is across the travel, in y
    EXPECT_GT(a.transform().position().y, pa.y + 0.2f) << "the first card bows up";
    EXPECT_LT(o.transform().position().y, po.y - 0.2f) << "the second card bows down";
    t.Frames(17);
    ExpectNear(a.transform().position(), po, "a in o's place");
    ExpectNear(o.transform().position(), pa, "o in a's place");
    EXPECT_EQ(TutorialRig::Letters(box), "BOX");
    EXPECT_EQ(TutorialRig::Letters(nap), "ANP");
    EXPECT_EQ(a.GetParentCollection(), &nap);
    EXPECT_EQ(o.GetParentCollection(), &box);
    EXPECT_EQ(a.GetOrderLayers(), ordersO);
    EXPECT_EQ(o.GetOrderLayers(), ordersA);
}

// Dragged from BOX's A onto NAP's O, the A follows the finger; O takes the place A was picked in.
TEST(TutorialSwapsAcross, ADraggedCardTradesThePlaceItWasPickedIn) {
    TutorialRig t;
    t.DealLevelOne();
    t.shuffler().ShuffleCardsLevelTwo();
    t.Frames(31);
    TutorialCard& a = TutorialRig::card(t.levelTwo(0), 1);
    TutorialCard& o = TutorialRig::card(t.levelTwo(1), 0);
    const Vector3 pa = a.transform().position(), po = o.transform().position();
    const Vector3 grab{0, 0.15f, 0};  // in the band a column card shows
    const auto* camera = engine::Camera::main(*t.h.engine);
    auto pointer = [&](engine::PointerEvent::Kind kind, Vector3 world) {
        t.h->input().QueuePointer({kind, camera->WorldToScreenPoint(world).xy()});
        t.Frames(1);
    };
    pointer(engine::PointerEvent::Kind::Down, pa + grab);
    for (int i = 1; i <= 4; ++i) pointer(engine::PointerEvent::Kind::Move, pa + grab + (po - pa) * (i / 4.0f));
    ExpectNear(a.transform().position(), po, "under the finger");
    pointer(engine::PointerEvent::Kind::Up, po + grab);
    EXPECT_EQ(t.swapper().secondCard.get(), &o);
    t.Frames(30);
    ExpectNear(a.transform().position(), po, "a in o's place");
    ExpectNear(o.transform().position(), pa, "o in the place a was picked in");
    EXPECT_EQ(TutorialRig::Letters(t.levelTwo(0)), "BOX");
}

// Every column shows its word's picture on the column's object, so it pops in and leaves with it.
TEST(TutorialClues, EachColumnShowsItsWordsPicture) {
    TutorialRig t;
    const game::TutorialContent& tutorial = t.h.assets->content().tutorial;
    auto expect = [](const game::TutorialWordContent& word, TutorialCollection& column) {
        SCOPED_TRACE(word.word);
        ASSERT_FALSE(word.clue.empty());
        ASSERT_TRUE(column.clue);
        EXPECT_EQ(column.clue->transform().parent(), &column.transform());
        bool shown = false;
        for (const auto* child : column.clue->transform().children())
            if (const auto* sprite = child->gameObject().GetComponent<engine::SpriteRenderer>(); sprite && sprite->sprite)
                shown = shown || sprite->sprite->glyph == word.clue;
        EXPECT_TRUE(shown) << "the picture is " << word.clue;
    };
    expect(tutorial.levelOne.at(0), t.levelOne());
    for (std::size_t i = 0; i < tutorial.levelTwo.size(); ++i) expect(tutorial.levelTwo[i], t.levelTwo(i));
}

TEST(TutorialSwapsAcross, AfterLevelTwoIsDealtOnlyItsCardsFeedTheSwapper) {
    TutorialRig t;
    t.DealLevelOne();
    std::vector<TutorialCard*> levelOneCards;
    for (auto& c : t.levelOne().cards) levelOneCards.push_back(c.get());
    for (TutorialCard* c : levelOneCards) c->gameObject().SetActive(false);  // as the close leaves them
    t.shuffler().ShuffleCardsLevelTwo();
    std::set<TutorialCard*> expected, listened;
    for (std::size_t i = 0; i < 2; ++i)
        for (auto& c : t.levelTwo(i).cards) expected.insert(c.get());
    for (auto& c : t.swapper().cards) listened.insert(c.get());
    EXPECT_EQ(listened, expected);
    for (TutorialCard* c : levelOneCards) {
        c->gameObject().SetActive(true);
        t.Frames(1);
        c->RunTapped();
        EXPECT_FALSE(t.swapper().firstCard) << "a level-one card no longer reaches the swapper";
    }
}

// Solving level one: swap N (slot 1) with U (slot 0).
struct TutorialCompletion : ::testing::Test {
    TutorialRig t;
    int checkpoints = 0;
    std::vector<std::u16string> popups;
    void SetUp() override {
        t.DealLevelOne();
        t.levelOne().textPopup->OnPopupText.AddListener([this](const std::u16string& w) { popups.push_back(w); });
    }
    void Solve() {
        t.Tap(TutorialRig::card(t.levelOne(), 1));
        t.Tap(TutorialRig::card(t.levelOne(), 0));
        t.Frames(30);  // the flights land in this frame
    }
};

TEST_F(TutorialCompletion, TheSpelledColumnWavesClosesAndCompletesOnceThoughCheckedTwice) {
    TutorialCollection& column = t.levelOne();
    std::vector<TutorialCard*> cards;
    for (auto& c : column.cards) cards.push_back(c.get());
    Solve();
    ASSERT_EQ(TutorialRig::Letters(column), "NUT");
    EXPECT_FALSE(column.collectionCompleted) << "only completion marks it";
    // A card picked now would vanish in the selection, and the next swap would carry it into a
    // word that could then never be spelled.
    t.Tap(*cards[0]);
    EXPECT_FALSE(t.swapper().firstCard) << "a spelled column's cards take no taps";
    // n = 3: the bumps wait 0, 1/3 and 2/3 s; the last one's 0.3 s bump ends 0.97 s after the
    // check, then the cards fly 0.5 s into the centre and vanish.
    t.Frames(57);
    EXPECT_TRUE(cards[2]->gameObject().activeSelf());
    const Vector3 centre = column.transform().position();
    t.Frames(60);
    for (TutorialCard* c : cards) {
        EXPECT_FALSE(c->gameObject().activeSelf()) << "deactivated on arrival";
        ExpectNear(c->transform().position(), centre, "in the centre");
    }
    EXPECT_TRUE(column.collectionCompleted);
    EXPECT_EQ(game::GameLevelManager::instance->currentCheckpoint, 1) << "one checkpoint";
    EXPECT_EQ(popups, (std::vector<std::u16string>{u"NUT"}));
    EXPECT_EQ(t.Plays("collectionCompleted"), 1);
}

TEST_F(TutorialCompletion, LevelOnesColumnSlidesAwayAndStartsLevelTwo1Point6sLater) {
    TutorialCollection& column = t.levelOne();
    Solve();
    ASSERT_GE(t.h.FramesUntil([&] { return column.collectionCompleted; }, 200), 0);
    const Vector3 at = column.transform().position();
    t.Frames(65);  // 1.1 s
    ExpectNear(column.transform().position(), at, "waits 1.1 s", 0.05f);
    t.Frames(29);
    EXPECT_TRUE(t.levelTwo(0).cards.empty());
    EXPECT_GT(column.transform().position().y, -15.0f);
    t.Frames(2);
    ExpectNear(column.transform().position(), {at.x, -15, at.z}, "then 0.5 s down to -15");
    t.Frames(18);  // level two is dealt 0.3 s after the slide ends
    EXPECT_FALSE(t.levelTwo(0).cards.empty());
}

}  // namespace
