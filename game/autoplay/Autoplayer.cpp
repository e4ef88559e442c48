#include "game/autoplay/Autoplayer.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Button.h"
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
#include "game/rooms/PurchaseButton.h"
#include "game/rooms/RoomManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialShufflingManager.h"
#include "game/tutorial/TutorialSwapingManager.h"

namespace game {
namespace {

// Frames to leave between taps, so every flight and pulse has landed before the next one.
constexpr int kSettleFrames = 4;

// The hint addresses the first unsolved word; it has something to show only while that word is
// misspelled (a word dealt right by chance waits for its test).
bool HintCanHelp() {
    if (!HintManager::instance) return false;
    for (const auto& c : HintManager::instance->collections) {
        if (!c || c->IsCompleted()) continue;
        return c->GetCurrentWord() != c->GetCorrectWord();
    }
    return false;
}

}  // namespace

void Autoplayer::Tap(engine::Vector2 screen) {
    if (onTap) onTap(screen);
    else engine_.input().QueueTap(screen);
}

bool Autoplayer::TapWorld(const engine::GameObject& object) {
    const engine::Camera* camera = engine::Camera::main(engine_);
    if (!camera) return false;
    Tap(camera->WorldToScreenPoint(object.transform().position()).xy());
    return true;
}

bool Autoplayer::TapUi(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::UIRect>();
    if (!rect) return false;
    Tap((rect->screenMin() + rect->screenMax()) / 2);
    return true;
}

void Autoplayer::Act() {
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (!LevelManager::Instance || LevelManager::Instance->isLoading()) return;
    if (GameSettingsManager::Instance && GameSettingsManager::Instance->GetSettingsState()) return;
    const int scene = engine_.activeScene().buildIndex();
    if (scene != currentScene_) {
        currentScene_ = scene;
        report_ = {};
        hintAsked_ = false;
        report_.sceneIndex = scene;
        report_.levelNumber = LevelManager::Instance->GetCurLevel();
        room_ = {};
        room_.sceneIndex = scene;
    }
    ++report_.frames;
    if (ShuffleManager::instance && &ShuffleManager::instance->gameObject().scene() == &engine_.activeScene()) {
        ActInWordLevel();
        return;
    }
    if (RoomManager::instance && &RoomManager::instance->gameObject().scene() == &engine_.activeScene()) {
        ActInRoom();
        return;
    }
    if (TutorialManager::instance && &TutorialManager::instance->gameObject().scene() == &engine_.activeScene()) ActInTutorial();
}

bool Autoplayer::TakeWinPanel(const std::function<void(const LevelReport&)>& done, bool countsAsLevel) {
    GameLevelManager* keeper = GameLevelManager::instance.get();
    if (!keeper || !keeper->winningScreenElement || !keeper->winningScreenElement->visible()) return false;
    auto* button = keeper->winningScreenElement->gameObject().GetComponentInChildren<engine::Button>();
    if (button && button->IsInteractable() && keeper->winningScreenElement->shownAmount() >= 1) {
        TapUi(button->gameObject());
        if (countsAsLevel) ++levelsDone_;
        if (done) done(report_);
        wait_ = 30;
    }
    return true;
}

void Autoplayer::ActInTutorial() {
    if (TakeWinPanel(onTutorialDone, false)) return;
    TutorialShufflingManager* shuffler = TutorialShufflingManager::instance.get();
    if (shuffler && shuffler->tapToPlayButton && shuffler->tapToPlayButton->visible()) {
        if (shuffler->tapToPlayButton->shownAmount() >= 1)
            if (auto* button = shuffler->tapToPlayButton->gameObject().GetComponentInChildren<engine::Button>()) {
                TapUi(button->gameObject());
                wait_ = 10;
            }
        return;
    }
    // A new player waits for the hand to settle, then taps exactly where it points. A tap on a
    // card still flying in lands on nothing, and the hand stays: the next try comes a moment later.
    TutorialManager& guide = *TutorialManager::instance;
    TutorialSwapingManager* swapper = TutorialSwapingManager::instance.get();
    if (!guide.pointer || (swapper && swapper->secondCard)) return;
    const engine::Vector3 at = guide.pointer->transform().position();
    pointerStill_ = at == pointerLast_ ? pointerStill_ + 1 : 0;
    pointerLast_ = at;
    if (pointerStill_ < kSettleFrames) return;
    const engine::Camera* camera = engine::Camera::main(engine_);
    if (!camera) return;
    const engine::Vector2 screen = camera->WorldToScreenPoint(at).xy();
    const engine::ScreenInfo& view = engine_.screen();
    if (screen.x < 0 || screen.y < 0 || screen.x > view.width || screen.y > view.height) return;  // resting off the board
    Tap(screen);
    if (++tutorialTaps_ % 2 == 0) ++report_.swaps;
    pointerStill_ = 0;
    wait_ = 20;
}

void Autoplayer::ActInRoom() {
    RoomManager& room = *RoomManager::instance;
    const int32_t balance = CurrencyManager::Instance ? CurrencyManager::Instance->GetCurrencyAmount(kGameCurrency) : 0;
    // The first part for sale, in the room's order: paid for in full or with what there is.
    for (const auto& button : room.purchaseButtons) {
        if (!spendInRooms_ || !button || button->sold || !button->gameObject().activeInHierarchy() || balance <= 0) continue;
        const int32_t paid = std::min(balance, button->_price);
        TapWorld(button->gameObject());
        ++room_.purchases;
        // One coin leaves every 0.1 s and a frame; let the last one land and the part pop in.
        wait_ = paid * 7 + 90;
        return;
    }
    // Nothing more to buy: let a completed room finish its swing, then go on.
    if (room_.completed != room.completed()) {
        room_.completed = room.completed();
        wait_ = static_cast<int>(room.roomAnimationDuration * 60) + 30;
        return;
    }
    auto* next = engine_.Find("NextButton");
    auto* button = next ? next->GetComponent<engine::Button>() : nullptr;
    if (!button || !button->IsInteractable()) return;
    room_.roomID = room.roomID;
    room_.parts = static_cast<int32_t>(room.purchaseButtons.size());
    room_.partsBought = room.soldCount;
    TapUi(*next);
    if (onRoomDone) onRoomDone(room_);
    wait_ = 30;
}

void Autoplayer::ActInWordLevel() {
    ShuffleManager& shuffler = *ShuffleManager::instance;
    if (pendingSecondTap_ > 0) {
        if (--pendingSecondTap_ == 0 && secondCard_) {
            TapWorld(*secondCard_);
            // Let the swap fly and land, and the solved words lock, before the next pick.
            const float flight = SwapingManager::instance ? SwapingManager::instance->swapingDuration : 0.5f;
            wait_ = static_cast<int>(flight * 60) + kSettleFrames;
        }
        return;
    }
    if (TakeWinPanel(onLevelDone, true)) return;
    if (!shuffler.GetGameState()) {
        if (shuffler.tapToPlayButton && shuffler.tapToPlayButton->visible() && shuffler.tapToPlayButton->shownAmount() >= 1)
            if (auto* button = shuffler.tapToPlayButton->gameObject().GetComponentInChildren<engine::Button>()) {
                TapUi(button->gameObject());
                wait_ = 60;  // the deal's flights
            }
        return;
    }
    SwapingManager* swapper = SwapingManager::instance.get();
    if (!swapper || swapper->firstCard || swapper->secondCard) return;
    // Once per level: ask for a hint through its button, then make the swap it points at. The game
    // refuses the hint when the coins have run out (spent in a room), so only a paid one counts.
    if (useHints_ && !hintAsked_ && HintCanHelp()) {
        if (auto* hintButton = engine_.Find("HintButton")) {
            TapUi(*hintButton);
            hintAsked_ = true;
            cashBeforeHint_ = engine_.prefs().GetInt(kGameCurrency);
            followHint_ = true;
            wait_ = 2;
            return;
        }
    }
    if (followHint_) {
        followHint_ = false;
        HintManager* hint = HintManager::instance.get();
        if (hint && engine_.prefs().GetInt(kGameCurrency) == cashBeforeHint_ - hint->economy.hintPrice) ++report_.hints;
        if (hint && hint->incorrectCard && hint->correctCard) {
            TapWorld(hint->incorrectCard->gameObject());
            secondCard_ = &hint->correctCard->gameObject();
            pendingSecondTap_ = 2;
            ++report_.swaps;
            return;
        }
    }
    const auto swaps = SolvingSwaps(shuffler.collections);
    if (swaps.empty()) {
        bool solved = true;
        for (const auto& c : shuffler.collections) solved = solved && c && c->IsCompleted();
        if (!solved) stuck_ = true;
        return;
    }
    TapWorld(swaps.front().first->gameObject());
    secondCard_ = &swaps.front().second->gameObject();
    pendingSecondTap_ = 2;
    ++report_.swaps;
    return;
}

}  // namespace game
