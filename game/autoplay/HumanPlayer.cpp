/*
 * Each frame, Act hands control either to ActOnBoard, while a dealt board is in play, or to the
 * Autoplayer for everything else. ActOnBoard works as a chain of steps spread over frames: wait_
 * counts down between them, and looked_, followHint_ and secondCard_ remember which step comes
 * next. The Autoplayer reports wins through callbacks, where the model's decision is stored in
 * afterLevel_ and becomes wish_ only once a word level is the new scene.
 */
#include "game/autoplay/HumanPlayer.h"

#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/UIRect.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/autoplay/BoardSolver.h"
#include "game/common/CurrencyId.h"
#include "game/currency/CurrencyManager.h"
#include "game/board/ShuffleManager.h"
#include "game/board/SwapingManager.h"
#include "game/hints/HintManager.h"
#include "game/level/GameLevelManager.h"
#include "game/level/LevelManager.h"

namespace game {
namespace {

constexpr double kFrameRate = 60;
// Rounds to the nearest frame, so 0.3 s is 18 frames.
int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kFrameRate)); }

// What the hint would show: the first unsolved word is still misspelled.
bool HintHasSomethingToShow() {
    if (!HintManager::instance) return false;
    for (const auto& c : HintManager::instance->collections)
        if (c && !c->IsCompleted()) return c->GetCurrentWord() != c->GetCorrectWord();
    return false;
}

int32_t Balance() { return CurrencyManager::Instance ? CurrencyManager::Instance->GetCurrencyAmount(kGameCurrency) : 0; }

}  // namespace

// The Autoplayer is built with hints off and room spending on, since hints are bought in
// ActOnBoard. Its callbacks capture this, so the object must not be copied or moved once built.
HumanPlayer::HumanPlayer(engine::Engine& engine, PlayerModel& model)
    : engine_(engine), model_(model), autoplayer_(engine, false, true) {
    sittingStart_ = engine_.clock().time();
    model_.sittingSeconds = 0;
    autoplayer_.onLevelDone = [this](const Autoplayer::LevelReport& r) {
        afterLevel_ = Wish::Play;
        switch (model_.AfterLevel(r.levelNumber, wrongInLevel_)) {
            case PlayerModel::Next::Play: break;
            case PlayerModel::Next::EndSitting: afterLevel_ = Wish::EndSitting; break;
            case PlayerModel::Next::Stop: afterLevel_ = Wish::Stop; break;
        }
    };
    // The tutorial is the first level as the game counts them, and some leave right after it.
    autoplayer_.onTutorialDone = autoplayer_.onLevelDone;
}

bool HumanPlayer::AtTheBoard() const {
    ShuffleManager* shuffler = ShuffleManager::instance.get();
    if (!shuffler || &shuffler->gameObject().scene() != &engine_.activeScene() || !shuffler->GetGameState()) return false;
    const GameLevelManager* keeper = GameLevelManager::instance.get();
    return !(keeper && keeper->winningScreenElement && keeper->winningScreenElement->visible());
}

void HumanPlayer::Act() {
    // Time counts from construction, so each sitting needs its own HumanPlayer. The model compares
    // it with the planned length after a win, so it is refreshed before anything can return.
    model_.sittingSeconds = engine_.clock().time() - sittingStart_;
    if (wish_ != Wish::Play) return;
    if (!LevelManager::Instance || LevelManager::Instance->isLoading()) return;
    if (GameSettingsManager::Instance && GameSettingsManager::Instance->GetSettingsState()) return;
    const int scene = engine_.activeScene().buildIndex();
    if (scene != scene_) {
        scene_ = scene;
        // A word level is up again after a win: where a decision to leave is carried out.
        const bool wordLevel = ShuffleManager::instance && &ShuffleManager::instance->gameObject().scene() == &engine_.activeScene();
        if (wordLevel && afterLevel_ != Wish::Play) {
            wish_ = afterLevel_;
            return;
        }
        if (wordLevel) NewLevel();
    }
    if (AtTheBoard()) ActOnBoard();
    else autoplayer_.Act();
}

void HumanPlayer::NewLevel() {
    // Zero marks the cards as not yet counted; ActOnBoard counts them on its first free frame and
    // then waits for the deal.
    letters_ = 0;
    wrongInARow_ = 0;
    wrongInLevel_ = 0;
    looked_ = false;
    followHint_ = false;
    secondCard_ = nullptr;
    wait_ = 0;
}

void HumanPlayer::TapCard(const Card& card) {
    const engine::Camera* camera = engine::Camera::main(engine_);
    if (camera) engine_.input().QueueTap(camera->WorldToScreenPoint(card.gameObject().transform().position()).xy());
}

// Picks a random misplaced card, then a random partner with a different letter such that neither
// lands on a letter its place needs. On false, first and second are left as they were, so the
// caller's correct pair still stands. For CAT dealt as T C A every swap puts a card right, so
// there is no partner.
bool HumanPlayer::PickWrongSwap(Card*& first, Card*& second) {
    struct Slot {
        Card* card;
        char16_t target;
    };
    std::vector<Slot> slots;
    for (const auto& c : ShuffleManager::instance->collections) {
        if (!c || c->IsCompleted()) continue;
        const std::u16string target = c->GetCorrectWord();
        for (std::size_t i = 0; i < c->cards.size() && i < target.size(); ++i)
            if (Card* card = c->cards[i].get()) slots.push_back({card, target[i]});
    }
    std::vector<std::size_t> misplaced;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].card->GetChar() != slots[i].target) misplaced.push_back(i);
    if (misplaced.empty()) return false;
    const Slot& a = slots[misplaced[model_.random().Below(static_cast<uint32_t>(misplaced.size()))]];
    std::vector<Card*> partners;
    for (const Slot& b : slots) {
        const char16_t ac = a.card->GetChar(), bc = b.card->GetChar();
        if (b.card != a.card && ac != bc && bc != a.target && ac != b.target) partners.push_back(b.card);
    }
    if (partners.empty()) return false;
    first = a.card;
    second = partners[model_.random().Below(static_cast<uint32_t>(partners.size()))];
    return true;
}

void HumanPlayer::ActOnBoard() {
    if (wait_ > 0) {
        --wait_;
        return;
    }
    ShuffleManager& shuffler = *ShuffleManager::instance;
    const float flight = SwapingManager::instance ? SwapingManager::instance->swapingDuration : 0.5f;
    // The second tap comes before the firstCard check below, which would otherwise return for as
    // long as a first card is picked.
    if (secondCard_) {
        TapCard(*secondCard_);
        secondCard_ = nullptr;
        wait_ = Frames(flight) + 4;  // the swap flies and lands, and a solved word locks
        return;
    }
    SwapingManager* swapper = SwapingManager::instance.get();
    if (!swapper || swapper->firstCard || swapper->secondCard) return;
    if (letters_ == 0) {
        for (const auto& c : shuffler.collections)
            if (c) letters_ += static_cast<int32_t>(c->cards.size());
        wait_ = Frames(1.0);  // the deal's flights
        return;
    }
    // Solved afresh from the real board before each swap and only the front pair is used, so a
    // wrong swap or a hint's swap never leaves a stale plan.
    const auto swaps = SolvingSwaps(shuffler.collections);
    if (swaps.empty()) {
        bool solved = true;
        for (const auto& c : shuffler.collections) solved = solved && c && c->IsCompleted();
        stuck_ = !solved;
        return;
    }
    HintManager* hint = HintManager::instance.get();
    if (followHint_) {
        followHint_ = false;
        // Counts as bought only if the balance fell by exactly the price: from 100 coins at a
        // price of 30, it must now read 70.
        if (hint && Balance() == balanceBeforeHint_ - hint->economy.hintPrice) ++hintsBought_;
        if (hint && hint->incorrectCard && hint->correctCard) {
            wrongInARow_ = 0;
            TapCard(*hint->incorrectCard);
            secondCard_ = hint->correctCard;
            wait_ = Frames(0.3);
            return;
        }
    }
    // Thinking takes two passes: this one draws the delay and returns, and the next, after wait_
    // runs out, acts and clears looked_ so that every swap gets its own delay.
    if (!looked_) {
        int32_t misplaced = 0;
        for (const auto& c : shuffler.collections)
            if (c && !c->IsCompleted()) {
                const std::u16string now = c->GetCurrentWord(), goal = c->GetCorrectWord();
                for (std::size_t i = 0; i < now.size() && i < goal.size(); ++i) misplaced += now[i] != goal[i];
            }
        wait_ = Frames(model_.ThinkSeconds(letters_, misplaced));
        looked_ = true;
        return;
    }
    looked_ = false;
    if (hint && HintHasSomethingToShow() && model_.WantsHint(wrongInARow_, Balance(), hint->economy.hintPrice)) {
        if (auto* button = engine_.Find("HintButton"))
            if (const auto* rect = button->GetComponent<engine::UIRect>()) {
                balanceBeforeHint_ = Balance();
                engine_.input().QueueTap((rect->screenMin() + rect->screenMax()) / 2);
                followHint_ = true;
                wait_ = Frames(hint->pointerDuration + 0.6);  // watching the hand go to the card
                return;
            }
    }
    Card* first = swaps.front().first;
    Card* second = swaps.front().second;
    // When no wrong swap exists, the solver's pair is played and the streak resets, just as
    // without a mistake.
    if (model_.MakesMistake(letters_) && PickWrongSwap(first, second)) {
        ++wrongInARow_;
        ++wrongInLevel_;
        ++wrongTotal_;
        // The streak already includes this mistake: at patience 1, a third in a row gives 0.004 *
        // 9 = 3.6 % to quit. Quitting returns before either card is tapped.
        if (model_.QuitsMidLevel(wrongInARow_)) {
            wish_ = Wish::EndSitting;  // whether they come back is the sitting's end to decide
            return;
        }
    } else {
        wrongInARow_ = 0;
    }
    TapCard(*first);
    secondCard_ = second;
    // Between 15 and 27 frames pass before the second card is tapped.
    wait_ = Frames(0.25 + 0.2 * model_.random().Unit());
}

}  // namespace game
