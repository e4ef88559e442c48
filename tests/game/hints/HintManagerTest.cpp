#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "game/board/ShuffleManager.h"
#include "game/board/SwapingManager.h"
#include "game/hints/HintButton.h"
#include "game/hints/HintManager.h"
#include "support/GameHarness.h"

using game::HintManager;
using game::HintState;
using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

// The shipped content with CAT above DOG in the slots of the first word level.
game::GameContent CatAboveDog() {
    auto content = ShippedContent();
    auto& words = content.levels.levels.at(0).words;
    words.resize(2);
    words[0].word = "CAT";
    words[1].word = "DOG";
    return content;
}

// The first word level as CAT above DOG, with letters dealt by the test.
struct HintFixture {
    GameHarness h;
    explicit HintFixture(int32_t cash = 5)
        : h(CatAboveDog(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}, {"LEVEL_INDEX", 2}, {"Cash", cash}}) {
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
    engine::Vector3 beside(const game::Card& c) { return c.transform().position() + engine::Vector3{1.2f, 0, 0}; }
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
        EXPECT_EQ(f.h.analytics->back().text, "design Used:Hint : LevelNumber :2") << c.what;
    }
}

TEST(HintManager, PointerGoesBesideTheMisplacedCardAndTheCoinRevealsTheLetter) {
    HintFixture f;
    f.Deal(u"TAC", u"DOG");
    f.hints().GetHint();
    f.h.Frames(f.PointerFrames());
    EXPECT_TRUE(engine::ApproxEqual(f.pointer(), f.beside(f.card(0, 0))));
    // The paid coin flies to the card; on arrival the card pops and shows the letter it wants.
    f.h.Frames(120);
    auto& card = f.card(0, 0);
    ASSERT_TRUE(card.solutionHLetter);
    EXPECT_EQ(card.solutionHLetter->text, "C");
    EXPECT_TRUE(card.solutionHEnabled);
}

TEST(HintManager, FollowsThePlayersPicks) {
    enum class First { Misplaced, Other };
    for (First first : {First::Misplaced, First::Other}) {
        HintFixture f;
        f.Deal(u"TAC", u"DOG");
        f.hints().GetHint();
        f.h.Frames(f.PointerFrames());
        const engine::Vector3 home = f.hints().homeTransform->transform().position() + engine::Vector3{1.2f, 0, 0};
        if (first == First::Misplaced) {
            // The pointer heads for where the card is when the pick is made; the pick then moves
            // the cards after the picked one aside.
            const engine::Vector3 target = f.beside(f.card(0, 2));
            f.Tap(f.card(0, 0));
            EXPECT_EQ(f.hints().hintState, HintState::ChoosingCorrectChar);
            f.h.Frames(f.PointerFrames());
            EXPECT_TRUE(engine::ApproxEqual(f.pointer(), target));
            f.Tap(f.card(0, 2));  // the swap itself is the player's
        } else {
            f.Tap(f.card(1, 0));
            EXPECT_EQ(f.hints().hintState, HintState::ChoosingWrongChar);
        }
        f.h.Frames(f.PointerFrames());
        EXPECT_TRUE(engine::ApproxEqual(f.pointer(), home)) << (first == First::Misplaced ? "misplaced first" : "other first");
        EXPECT_EQ(game::SwapingManager::instance->OnCardSelected.ListenerCount(), 0u);
    }
}

TEST(HintManager, RequestsThatCannotHelpChargeNothing) {
    struct Case {
        const char* what;
        int32_t cash;
        bool deal;
        std::u16string cat, dog;
    };
    const Case cases[] = {
        {"no coins", 0, true, u"TAC", u"DOG"},
        {"not dealt yet", 5, false, u"", u""},
        {"first unsolved word already reads right", 5, true, u"CAT", u"GOD"},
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
