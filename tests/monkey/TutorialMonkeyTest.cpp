// A new player who taps anything at any moment in the tutorial: cards in mid-air, the same card
// twice, cards of spelled words, buttons. Whatever they did, once every flight has landed each card
// stands on its column's slot, and the tutorial can still be finished by ordinary swaps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "game/audio_settings/GameSettingsManager.h"
#include "game/level/GameLevelManager.h"
#include "monkey/Monkey.h"
#include "tests/game/tutorial/TutorialRig.h"

using game::TutorialCollection;
using testing_support::TutorialRig;

namespace {

// After the flights have landed: every card of a live column of `level` on its slot, active, and
// the letters of the level unchanged as a whole.
std::string BoardFault(const std::vector<engine::Ref<TutorialCollection>>& level, const std::multiset<char16_t>& letters) {
    std::multiset<char16_t> seen;
    for (const auto& column : level) {
        if (column->collectionCompleted || column->cards.empty()) continue;
        // A spelled word's cards leave their slots for the centre.
        if (column->CurrentWord() == column->correctWord) {
            for (const auto& card : column->cards) seen.insert(card->GetChar());
            continue;
        }
        const engine::Vector3 home = column->transform().position();
        for (std::size_t i = 0; i < column->cards.size(); ++i) {
            const game::TutorialCard& card = *column->cards[i];
            seen.insert(card.GetChar());
            const engine::Vector3 slot = home + engine::Vector3{column->startOffset.x, column->startOffset.y, 0} +
                                         engine::Vector3{column->cardsOffset.x, column->cardsOffset.y, 0} * (static_cast<float>(i) + 1);
            if (engine::Vector3::Distance(card.transform().position(), slot) > 1e-3f) {
                std::ostringstream s;
                s << "card " << i << " of " << TutorialRig::Letters(*column) << " is off its slot by "
                  << engine::Vector3::Distance(card.transform().position(), slot);
                return s.str();
            }
            if (!card.gameObject().activeInHierarchy()) return "a vanished card in " + TutorialRig::Letters(*column);
            if (card.GetParentCollection() != column.get()) return "a card that belongs elsewhere in " + TutorialRig::Letters(*column);
        }
    }
    bool untouched = true;  // no column of the level has completed and taken its letters away
    for (const auto& column : level) untouched = untouched && !column->collectionCompleted;
    if (untouched && !seen.empty() && seen != letters) return "the level's letters changed";
    return "";
}

std::multiset<char16_t> LettersOf(const std::vector<std::u16string>& words) {
    std::multiset<char16_t> out;
    for (const auto& w : words) out.insert(w.begin(), w.end());
    return out;
}

// Taps the swaps that spell the level's words, one misplaced letter at a time; false if it cannot.
// A tutorial that the random taps already won and left counts as spelled.
bool SolveByTaps(TutorialRig& t, const std::vector<engine::Ref<TutorialCollection>>& level, const std::function<bool()>& left) {
    for (int guard = 0; guard < 20; ++guard) {
        t.Frames(90);  // every flight, wave and close of the last swap is over
        if (left()) return true;
        game::TutorialCard* wrong = nullptr;
        char16_t wanted = 0;
        for (const auto& column : level) {
            if (column->collectionCompleted || column->cards.empty()) continue;
            for (std::size_t i = 0; i < column->cards.size() && !wrong; ++i)
                if (column->cards[i]->GetChar() != column->correctWord[i]) {
                    wrong = column->cards[i].get();
                    wanted = column->correctWord[i];
                }
            if (wrong) break;
        }
        if (!wrong) return true;
        game::TutorialCard* partner = nullptr;
        for (const auto& column : level)
            for (std::size_t i = 0; i < column->cards.size() && !partner; ++i)
                if (column->cards[i].get() != wrong && column->cards[i]->GetChar() == wanted && column->correctWord[i] != wanted)
                    partner = column->cards[i].get();
        if (!partner) return false;
        t.Tap(*wrong);
        t.Frames(15);
        t.Tap(*partner);
    }
    return false;
}

std::string RunSeed(uint64_t seed) {
    TutorialRig t(testing_support::ShippedContent());
    engine::Engine& engine = *t.h.engine;
    monkey::Monkey player(engine, seed);
    auto& shuffler = t.shuffler();
    const std::vector<std::vector<engine::Ref<TutorialCollection>>> levels{shuffler.levelOneCollections, shuffler.levelTwoCollections};
    const std::vector<std::multiset<char16_t>> letters{LettersOf(shuffler.levelOneWords), LettersOf(shuffler.levelTwoWords)};
    auto closeSettings = [&] {
        if (game::GameSettingsManager::Instance && game::GameSettingsManager::Instance->GetSettingsState())
            game::GameSettingsManager::Instance->settingsScreen->Hide(true);
    };
    // Random taps may win the tutorial outright and take its win panel's button: the room loads.
    const int tutorial = t.h.sceneIndex();
    auto left = [&] { return t.h.sceneIndex() != tutorial || t.h.levels().isLoading(); };
    for (std::size_t level = 0; level < 2; ++level) {
        // Random taps, among them the play control's; then whatever the last ones started lands.
        for (int i = 0, busy = 120 + static_cast<int>(player.Below(300)); i < busy && !left(); ++i) {
            player.Act(3);
            t.Frames(1);
        }
        if (left()) return "";
        closeSettings();
        if (level == 0 && levels[0][0]->cards.empty()) t.TapPlay();
        t.Frames(90);
        if (left()) return "";
        // A pick left open keeps the cards after it stepped down: swapping the card with itself
        // closes it.
        if (game::TutorialCard* picked = t.swapper().firstCard.get()) {
            t.Tap(*picked);
            t.Frames(90);
            if (left()) return "";
        }
        if (std::string fault = BoardFault(levels[level], letters[level]); !fault.empty()) return "level " + std::to_string(level + 1) + ": " + fault;
        if (!SolveByTaps(t, levels[level], left)) return "level " + std::to_string(level + 1) + " could not be spelled by swaps";
        if (left()) return "";
        if (level == 0 && t.h.FramesUntil([&] { return left() || !levels[1][0]->cards.empty(); }, 600) < 0)
            return "level two was never dealt";
        t.Frames(60);
        if (left()) return "";
    }
    if (left()) return "";
    auto* win = game::GameLevelManager::instance->winningScreenElement.get();
    if (t.h.FramesUntil([&] { return win->visible(); }, 300) < 0) return "no win panel after both levels";
    return "";
}

TEST(TutorialMonkey, RandomTapsLeaveTheBoardSoundAndTheTutorialWinnable) {
    for (uint64_t seed = 1; seed <= 16; ++seed) EXPECT_EQ(RunSeed(seed), "") << "seed " << seed;
}

// The long run, with the word levels' monkey: LETTERLOFT_MONKEY_SEEDS=500 plays seeds 1 to 500.
TEST(TutorialMonkey, LongRunOverManySeeds) {
    const char* seeds = std::getenv("LETTERLOFT_MONKEY_SEEDS");
    if (!seeds) GTEST_SKIP() << "set LETTERLOFT_MONKEY_SEEDS to run";
    const auto count = static_cast<uint64_t>(std::strtoull(seeds, nullptr, 10));
    uint64_t failed = 0;
    const uint64_t first = std::getenv("LETTERLOFT_MONKEY_FIRST") ? std::strtoull(std::getenv("LETTERLOFT_MONKEY_FIRST"), nullptr, 10) : 1;
    for (uint64_t seed = first; seed < first + count; ++seed) {
        if (std::getenv("LETTERLOFT_MONKEY_TRACE")) std::cout << "seed " << seed << std::endl;
        const std::string fault = RunSeed(seed);
        if (fault.empty()) continue;
        ++failed;
        ADD_FAILURE() << "seed " << seed << ": " << fault;
    }
    std::cout << "tutorial monkey: " << count << " seeds, " << failed << " failed\n";
}

}  // namespace
