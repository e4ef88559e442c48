#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/board/ShuffleManager.h"
#include "game/board/SwapingManager.h"
#include "game/hints/HintButton.h"
#include "game/hints/HintManager.h"
#include "game/currency/CurrencyManager.h"
#include "support/GameHarness.h"

using game::HintManager;
using game::HintState;
using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

// The shipped content with CAT above DOG in the slots of the first word level.
game::GameContent CatAboveDog(int32_t hintPrice = game::Economy{}.hintPrice) {
    auto content = ShippedContent();
    content.economy.hintPrice = hintPrice;
    auto& words = content.levels.levels.at(0).words;
    words.resize(2);
    words[0].word = "CAT";
    words[1].word = "DOG";
    return content;
}

// The first word level as CAT above DOG, with letters dealt by the test.
struct HintFixture {
    GameHarness h;
    explicit HintFixture(int32_t cash = 5, int32_t hintPrice = game::Economy{}.hintPrice)
        : h(CatAboveDog(hintPrice), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}, {"LEVEL_INDEX", 2}, {"Cash", cash}}) {
        h.Boot();
        h.FramesUntilLoaded();
        h.analytics->clear();
    }
    HintManager& hints() { return *HintManager::instance; }
    game::Collection& collection(std::size_t i) { return *game::ShuffleManager::instance->collections.at(i); }
    game::Card& card(std::size_t c, std::size_t i) { return *collection(c).cards.at(i); }
    void Deal(const std::u16string& cat, const std::u16string& dog) {
        auto& shuffler = *game::ShuffleManager::instance;
        collection(0).IntitializeCollection(3, cat, shuffler.words[0]);
        collection(1).IntitializeCollection(3, dog, shuffler.words[1]);
        shuffler.gameStarted = true;
        game::SwapingManager::instance->InitializeSwapingManager();
        h.Frames(60);
    }
    engine::Vector3 pointer() { return hints().pointerTransform->transform().position(); }
    // Where the pointer object goes to show a card or the home: the lead to the right of it.
    static engine::Vector3 Beside(engine::Vector3 shown) { return shown + HintManager::kPointerLead; }
    engine::Vector3 fingertip() {
        const engine::Vector3 tip = hints().hand->transform().TransformPoint(engine::Vector3{hints().handTip.x, hints().handTip.y, 0});
        return {tip.x, tip.y, pointer().z};
    }
    // The point the hand shows on a card.
    engine::Vector3 tipOn(const game::Card& c) { return hints().TipOn(c); }
    void Tap(game::Card& c) {
        h.engine->input().QueueTap(engine::Camera::main(*h.engine)->WorldToScreenPoint(c.transform().position()).xy());
        h.Frames(1);
    }
    int PointerFrames() { return static_cast<int>(hints().pointerDuration * 60 + 0.5f) + 1; }
    std::size_t HintEvents() {
        std::size_t n = 0;
        for (const auto& call : *h.analytics) n += call.text.find("Used:Hint") != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST(HintManager, ChoosesTheFirstMisplacedLetterAndACardThatCarriesIt) {
    struct Case {
        const char* what;
        std::u16string cat, dog;
        std::size_t incorrectCollection, incorrectSlot, correctCollection, correctSlot;
    };
    const Case cases[] = {
        {"wanted letter within the same word", u"TAC", u"DOG", 0, 0, 0, 2},
        {"the later collection's card wins", u"ACT", u"DCG", 0, 0, 1, 1},
        {"a later misplaced letter of the first word", u"COA", u"DTG", 0, 1, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HintFixture f;
        f.Deal(c.cat, c.dog);
        f.hints().GetHint();
        EXPECT_EQ(f.hints().incorrectCard.get(), &f.card(c.incorrectCollection, c.incorrectSlot)) << c.what;
        EXPECT_EQ(f.hints().correctCard.get(), &f.card(c.correctCollection, c.correctSlot)) << c.what;
        EXPECT_EQ(f.h.prefs().GetInt("Cash"), 4) << c.what;
        EXPECT_EQ(f.HintEvents(), 1u) << c.what;
        // The design's event, then the coin it costs as the wallet books it.
        const auto& calls = *f.h.analytics;
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[calls.size() - 2].text, "design Used:Hint : LevelNumber :2") << c.what;
        EXPECT_EQ(calls.back().text, "event resource flow=sink currency=coin amount=1 itemType=hint itemId=hint balance=4") << c.what;
    }
}

TEST(HintManager, PointerGoesBesideTheMisplacedCardAndTheCoinRevealsTheLetter) {
    HintFixture f;
    f.Deal(u"TAC", u"DOG");
    f.hints().GetHint();
    f.h.Frames(f.PointerFrames());
    EXPECT_TRUE(engine::ApproxEqual(f.pointer(), f.Beside(f.card(0, 0).transform().position())));
    EXPECT_TRUE(engine::ApproxEqual(f.fingertip(), f.tipOn(f.card(0, 0)))) << "the fingertip shows the card";
    // The paid coin flies to the card; on arrival the card pops and shows the letter it wants.
    f.h.Frames(120);
    auto& card = f.card(0, 0);
    ASSERT_TRUE(card.solutionHLetter);
    EXPECT_EQ(card.solutionHLetter->text, "C");
    EXPECT_TRUE(card.solutionHEnabled);
}

// Wherever the hint points on a shipped level, the fingertip lies on the card it shows and the hand
// (its whole box, turned as it is drawn) covers no other card slot of the level.
TEST(HintManager, TheHandShowsItsCardWithItsTipAndCoversNoOtherCard) {
    HintFixture f;
    f.Deal(u"TAC", u"DOG");
    HintManager& hints = f.hints();
    ASSERT_TRUE(hints.hand);
    const auto* art = hints.hand->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(art, nullptr);
    // The drawn hand, measured from the built pointer after it points at a column's card and a row's.
    const auto content = ShippedContent();
    const engine::Vector2 cardHalf = content.board.card.size * (content.board.card.restScale / 2);
    for (const game::WordLevel& level : content.levels.levels) {
        for (const game::WordSlot& slot : level.words) {
            const engine::Vector2 tip = slot.vertical ? hints.columnCardTip : hints.rowCardTip;
            // Turned a quarter for a column: the box's sides swap and the tip turns with it.
            const engine::Vector2 handTip = slot.vertical ? engine::Vector2{-hints.handTip.y, hints.handTip.x} : hints.handTip;
            const engine::Vector2 half = (slot.vertical ? engine::Vector2{art->size.y, art->size.x} : art->size) * 0.5f;
            for (const engine::Vector2& card : game::CardSlots(slot, content.board)) {
                const engine::Vector2 point = card + tip;
                EXPECT_LT(std::fabs(tip.x), cardHalf.x);
                EXPECT_LT(std::fabs(tip.y), cardHalf.y);
                const engine::Vector2 handAt = point - handTip;
                for (const game::WordSlot& other : level.words)
                    for (const engine::Vector2& covered : game::CardSlots(other, content.board)) {
                        if (covered.x == card.x && covered.y == card.y) continue;
                        const bool overlaps = std::fabs(covered.x - handAt.x) < cardHalf.x + half.x &&
                                              std::fabs(covered.y - handAt.y) < cardHalf.y + half.y;
                        EXPECT_FALSE(overlaps) << "pointing at " << slot.word << " the hand covers a card of " << other.word;
                    }
            }
        }
    }
    // The built pointer draws its art so: pointing at a row card, the art's centre sits at the tip less
    // the fingertip.
    hints.GetHint();
    f.h.Frames(f.PointerFrames());
    const engine::Vector3 drawn = hints.hand->transform().position();
    EXPECT_TRUE(engine::ApproxEqual(drawn, f.tipOn(f.card(0, 0)) - engine::Vector3{hints.handTip.x, hints.handTip.y, 0}));
}

TEST(HintManager, FollowsThePlayersPicks) {
    enum class First { Misplaced, Other };
    for (First first : {First::Misplaced, First::Other}) {
        HintFixture f;
        f.Deal(u"TAC", u"DOG");
        f.hints().GetHint();
        f.h.Frames(f.PointerFrames());
        const engine::Vector3 home = f.hints().homeTransform->transform().position();
        if (first == First::Misplaced) {
            // The pointer heads for where the card is when the pick is made; the pick then moves
            // the cards after the picked one aside.
            const engine::Vector3 target = f.Beside(f.card(0, 2).transform().position());
            const engine::Vector3 tip = f.tipOn(f.card(0, 2));
            f.Tap(f.card(0, 0));
            EXPECT_EQ(f.hints().hintState, HintState::ChoosingCorrectChar);
            f.h.Frames(f.PointerFrames());
            EXPECT_TRUE(engine::ApproxEqual(f.pointer(), target));
            EXPECT_TRUE(engine::ApproxEqual(f.fingertip(), tip));
            f.Tap(f.card(0, 2));  // the swap itself is the player's
        } else {
            f.Tap(f.card(1, 0));
            EXPECT_EQ(f.hints().hintState, HintState::ChoosingWrongChar);
        }
        f.h.Frames(f.PointerFrames());
        EXPECT_TRUE(engine::ApproxEqual(f.pointer(), f.Beside(home))) << (first == First::Misplaced ? "misplaced first" : "other first");
        EXPECT_TRUE(engine::ApproxEqual(f.fingertip(), {home.x, home.y, f.pointer().z})) << "the fingertip rests on the home";
        EXPECT_EQ(game::SwapingManager::instance->OnCardSelected.ListenerCount(), 0u);
    }
}

TEST(HintManager, RequestsThatCannotHelpChargeNothing) {
    struct Case {
        const char* what;
        int32_t cash;
        bool deal;
        std::u16string cat, dog;
        bool refused;  // said so at the button: only a balance that cannot pay is answered
    };
    const Case cases[] = {
        {"no coins", 0, true, u"TAC", u"DOG", true},
        {"not dealt yet", 5, false, u"", u"", false},
        {"first unsolved word already reads right", 5, true, u"CAT", u"GOD", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HintFixture f(c.cash);
        if (c.deal) f.Deal(c.cat, c.dog);
        const auto before = f.pointer();
        f.hints().GetHint();
        f.h.Frames(f.PointerFrames());
        EXPECT_EQ(f.h.prefs().GetInt("Cash"), c.cash) << c.what;
        EXPECT_EQ(f.HintEvents(), 0u) << c.what;
        EXPECT_TRUE(engine::ApproxEqual(f.pointer(), before)) << c.what;
        EXPECT_FALSE(f.hints().incorrectCard) << c.what;
        ASSERT_TRUE(f.hints().refusal);
        EXPECT_EQ(f.hints().refusal->showing(), c.refused) << c.what;
    }
}

// A request the balance cannot pay for: the button shakes and comes to rest where it stood, the
// "no" sounds, the note shows for a while and goes; nothing is charged. The resting hand fades
// while a hint cannot be paid for, and comes back with the coins.
TEST(HintManager, AnUnaffordableRequestIsAnsweredAndTheRestingHandStepsBack) {
    HintFixture f(0);
    f.Deal(u"TAC", u"DOG");
    auto& hand = *f.hints().hand->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(hand.color.a, 0.0f) << "the resting hand still invites a tap";
    game::HintRefusal& refusal = *f.hints().refusal;
    auto& button = *refusal.shaken;
    const float restX = button.transform().position().x;
    const auto refusedPlays = [&] {
        const auto& plays = f.h.audio().plays();
        return std::count_if(plays.begin(), plays.end(), [](const auto& p) { return p.clip == "switch_off"; });
    };
    const auto playsBefore = refusedPlays();

    f.hints().GetHint();
    EXPECT_EQ(refusedPlays(), playsBefore + 1);
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        f.h.Frames(1);
        furthest = std::max(furthest, std::fabs(button.transform().position().x - restX));
    }
    EXPECT_GT(furthest, 8.0f) << "the button does not shake";
    EXPECT_FLOAT_EQ(button.transform().position().x, restX);
    EXPECT_TRUE(refusal.line->activeSelf());
    f.h.Frames(static_cast<int>(game::HintRefusal::kLineSeconds * 60));
    EXPECT_FALSE(refusal.line->activeSelf());
    EXPECT_EQ(f.h.prefs().GetInt("Cash"), 0);

    game::CurrencyManager::Instance->AddCurrency("Cash", 1, false);
    f.h.Frames(20);
    EXPECT_EQ(hand.color.a, 1.0f) << "the hand does not come back with the coins";
}

// The price is the content's: a balance that covers it pays it, one short of it is refused.
TEST(HintManager, ChargesTheContentsPriceOnlyToABalanceThatCoversIt) {
    struct Case {
        const char* what;
        int32_t cash, price, after;
        std::size_t events;
    };
    const Case cases[] = {
        {"covered exactly", 3, 3, 0, 1},
        {"one coin short", 2, 3, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HintFixture f(c.cash, c.price);
        f.Deal(u"TAC", u"DOG");
        f.hints().GetHint();
        f.h.Frames(f.PointerFrames());
        EXPECT_EQ(f.h.prefs().GetInt("Cash"), c.after);
        EXPECT_EQ(f.HintEvents(), c.events);
    }
}

TEST(HintManager, EverySolvedWordMeansNothingToHint) {
    HintFixture f;
    f.Deal(u"TAC", u"DGO");
    // Solve both words by taps, then ask.
    f.Tap(f.card(0, 0));
    f.Tap(f.card(0, 2));
    f.h.Frames(40);
    f.Tap(f.card(1, 1));
    f.Tap(f.card(1, 2));
    f.h.Frames(120);
    ASSERT_TRUE(f.collection(0).IsCompleted());
    ASSERT_TRUE(f.collection(1).IsCompleted());
    const int32_t cash = f.h.prefs().GetInt("Cash");
    f.hints().GetHint();
    EXPECT_EQ(f.h.prefs().GetInt("Cash"), cash);
    EXPECT_EQ(f.HintEvents(), 0u);
}

TEST(HintManager, ASecondRequestChargesAgainAndKeepsOneListener) {
    HintFixture f;
    f.Deal(u"TAC", u"DOG");
    f.hints().GetHint();
    f.h.engine->input().QueueKey(engine::Key::Space, true);  // the space key asks as the button does
    f.h.Frames(1);
    EXPECT_EQ(f.h.prefs().GetInt("Cash"), 3);
    EXPECT_EQ(f.HintEvents(), 2u);
    EXPECT_EQ(game::SwapingManager::instance->OnCardSelected.ListenerCount(), 1u);
    f.Tap(f.card(1, 1));  // any other card ends the hint, and with it the one registration
    EXPECT_EQ(game::SwapingManager::instance->OnCardSelected.ListenerCount(), 0u);
}

TEST(HintButton, IsHiddenOnTheLaunchScreen) {
    GameHarness h;
    h.Boot();
    h.Frames(1);
    ASSERT_EQ(h.sceneIndex(), 0);
    auto* button = h.engine->persistentScene().Find("HintButton");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf());
}

TEST(HintButton, ShowsOnlyInWordLevels) {
    HintFixture f;
    auto* button = f.h.engine->persistentScene().Find("HintButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->activeSelf());
    f.h.levels().LoadSpceficLevel(f.h.levels().firstRoomIndex);
    f.h.FramesUntilLoaded();
    EXPECT_FALSE(button->activeSelf());
    f.h.levels().LoadNextLevel();
    f.h.FramesUntilLoaded();
    EXPECT_TRUE(button->activeSelf());
}

}  // namespace
