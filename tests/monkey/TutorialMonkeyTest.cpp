// A new player who does anything at any moment in the tutorial: taps cards in mid-air, the same card
// twice, cards of spelled words, drags from card to card, two taps in one frame, buttons, the hint
// key, the settings panel, the app sent away and back. Whatever they did, every card is listed once
// in its own column, once every flight has landed each card stands on its column's slot, and then
// following the guide hand wins the tutorial.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <functional>
#include <map>
#include <set>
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

// Every card of the level in exactly one column's list, and belonging to that column.
std::string ListFault(const std::vector<engine::Ref<TutorialCollection>>& level) {
    std::set<const game::TutorialCard*> seen;
    for (const auto& column : level)
        for (const auto& card : column ? column->cards : std::vector<engine::Ref<game::TutorialCard>>{}) {
            if (!card) return "a column lists a card that is gone: " + TutorialRig::Letters(*column);
            if (!seen.insert(card.get()).second) return "a card is listed twice";
            if (card->GetParentCollection() != column.get()) return "a card of " + TutorialRig::Letters(*column) + " names another column";
        }
    return "";
}

// A new player after whatever they did: waits for the guide hand to come to rest and taps exactly
// the point it shows, until `done`. False when the hand rests off the board for good while the
// level is unsolved, when following it takes far more taps than the level has letters, or when
// `atRest` (asked each time the hand has come to rest, every flight long over) finds a fault.
bool FollowTheHand(TutorialRig& t, const std::function<bool()>& done, const std::function<void()>& frame,
                   const std::function<bool()>& atRest, int& taps) {
    const engine::Camera* camera = engine::Camera::main(*t.h.engine);
    engine::Vector3 last = t.pointer();
    int still = 0, offBoard = 0, tapsHere = 0;
    for (int i = 0; i < 60 * 90; ++i) {
        if (done()) return true;
        frame();
        const engine::Vector3 at = t.pointer();
        still = at == last ? still + 1 : 0;
        last = at;
        if (still < 30 || t.swapper().secondCard) continue;
        if (!atRest()) return false;
        const engine::Vector2 screen = camera->WorldToScreenPoint(at).xy();
        const engine::ScreenInfo& view = t.h->screen();
        if (screen.x < 0 || screen.y < 0 || screen.x > view.width || screen.y > view.height) {
            if (++offBoard > 60 * 8) return false;  // resting beside the board, and nothing happens
            continue;
        }
        offBoard = 0;
        if (++tapsHere > 24) return false;
        ++taps;
        t.h->input().QueueTap(screen);
        still = 0;
    }
    return done();
}

// What a seed's player did: random acts (and what they were) and taps on the hand.
struct Tally {
    int acts = 0;
    int handTaps = 0;
    std::string described;
};

std::string RunSeed(uint64_t seed, Tally& tally) {
    TutorialRig t(testing_support::ShippedContent());
    engine::Engine& engine = *t.h.engine;
    monkey::Monkey player(engine, seed);
    auto& shuffler = t.shuffler();
    const std::vector<std::vector<engine::Ref<TutorialCollection>>> levels{shuffler.levelOneCollections, shuffler.levelTwoCollections};
    const std::vector<std::multiset<char16_t>> letters{LettersOf(shuffler.levelOneWords), LettersOf(shuffler.levelTwoWords)};
    std::string fault;
    // The lists are checked after every frame.
    auto frame = [&] {
        t.Frames(1);
        for (std::size_t k = 0; k < levels.size() && fault.empty(); ++k)
            if (std::string f = ListFault(levels[k]); !f.empty()) fault = "level " + std::to_string(k + 1) + ": " + f;
    };
    auto result = [&](std::string outcome) {
        player.Calm();
        tally.acts = player.acts();
        tally.described = player.Describe();
        return fault.empty() ? outcome : fault;
    };
    // Random taps may win the tutorial outright and take its win panel's button: the room loads.
    const int tutorial = t.h.sceneIndex();
    auto left = [&] { return t.h.sceneIndex() != tutorial || t.h.levels().isLoading(); };
    auto* win = game::GameLevelManager::instance->winningScreenElement.get();
    for (std::size_t level = 0; level < 2; ++level) {
        // Anything at random, among it the play control; then whatever the last acts started lands.
        for (int i = 0, busy = 120 + static_cast<int>(player.Below(300)); i < busy && !left() && fault.empty(); ++i) {
            player.Act(3);
            frame();
        }
        player.Calm();
        if (left() || !fault.empty()) return result("");
        if (game::GameSettingsManager::Instance && game::GameSettingsManager::Instance->GetSettingsState())
            game::GameSettingsManager::Instance->settingsScreen->Hide(true);
        if (level == 0 && levels[0][0]->cards.empty()) t.TapPlay();
        for (int i = 0; i < 90; ++i) frame();
        if (left()) return result("");
        if (!t.swapper().firstCard)
            if (std::string f = BoardFault(levels[level], letters[level]); !f.empty()) return result("level " + std::to_string(level + 1) + ": " + f);
        // On: level two dealt, or the win panel up.
        auto solved = [&] { return left() || (level == 0 ? !levels[1][0]->cards.empty() : win->visible()); };
        // Each time the hand rests with nothing picked, every card of the level is on its slot.
        auto atRest = [&] {
            if (t.swapper().firstCard || !fault.empty()) return fault.empty();
            if (std::string f = BoardFault(levels[level], letters[level]); !f.empty()) fault = "level " + std::to_string(level + 1) + ": " + f;
            return fault.empty();
        };
        if (!FollowTheHand(t, solved, frame, atRest, tally.handTaps))
            return result("following the hand did not finish level " + std::to_string(level + 1) + " (" +
                          TutorialRig::Letters(*levels[level][0]) + (level == 1 ? " " + TutorialRig::Letters(*levels[1][1]) : "") + ")");
        for (int i = 0; i < 60 && !left(); ++i) frame();
    }
    return result("");
}

TEST(TutorialMonkey, AnythingDoneLeavesTheBoardSoundAndTheHandLeadsToTheWin) {
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        Tally tally;
        const std::string fault = RunSeed(seed, tally);
        EXPECT_EQ(fault, "") << "seed " << seed << " after " << tally.described;
        if (std::getenv("LETTERLOFT_MONKEY_TRACE"))
            std::cout << "seed " << seed << ": " << tally.described << ", " << tally.handTaps << " taps on the hand\n";
    }
}

// The long run, with the word levels' monkey: LETTERLOFT_MONKEY_SEEDS=500 plays seeds 1 to 500.
TEST(TutorialMonkey, LongRunOverManySeeds) {
    const char* seeds = std::getenv("LETTERLOFT_MONKEY_SEEDS");
    if (!seeds) GTEST_SKIP() << "set LETTERLOFT_MONKEY_SEEDS to run";
    const auto count = static_cast<uint64_t>(std::strtoull(seeds, nullptr, 10));
    uint64_t failed = 0;
    long totalHandTaps = 0, totalActs = 0;
    const uint64_t first = std::getenv("LETTERLOFT_MONKEY_FIRST") ? std::strtoull(std::getenv("LETTERLOFT_MONKEY_FIRST"), nullptr, 10) : 1;
    for (uint64_t seed = first; seed < first + count; ++seed) {
        Tally tally;
        const std::string fault = RunSeed(seed, tally);
        totalHandTaps += tally.handTaps;
        totalActs += tally.acts;
        if (fault.empty()) continue;
        ++failed;
        ADD_FAILURE() << "seed " << seed << ": " << fault << " [after " << tally.described << "]";
    }
    std::cout << "tutorial monkey: " << count << " seeds, " << totalActs << " random acts, " << totalHandTaps << " taps on the hand, " << failed << " failed\n";
}

}  // namespace
