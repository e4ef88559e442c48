/*
 * Turns the level manager's end event into a timed routine that shows the win or the lose screen;
 * Next and Restart hide their screen, then hand over to the level manager to load.
 */
#include "game/level/UIManager.h"

#include <string>

#include "game/common/VelmorUtilities.h"
#include "game/common/CurrencyId.h"
#include "game/currency/CurrencyManager.h"
#include "game/level/LevelManager.h"

namespace game {

void UIManager::Start() {
    // Without a level manager by now nothing is connected, and no later step here tries again.
    if (LevelManager::Instance) levelEnd_ = LevelManager::Instance->OnLevelEnd.Connect(this, &UIManager::LevelFinished);
}

void UIManager::OnDisable() { levelEnd_.Disconnect(); }

void UIManager::LevelFinished(bool won) { StartRoutine(C_ShowingLevelEndScreen(won)); }

engine::Routine UIManager::C_ShowingLevelEndScreen(bool won) {
    co_await VelmorUtilities::GetWaitForSeconds(delayBeforeShowingLevelEndScreen);
    if (won) {
        if (winScreenUIEG) winScreenUIEG->Show();
        // Counted from the win screen, so with the default delays the bonus comes 3 + 1.5 = 4.5
        // seconds after the level ends.
        co_await VelmorUtilities::GetWaitForSeconds(delayBeforeAddingCash);
        if (CurrencyManager::Instance) {
            // Without a level manager the bonus is still added, under an empty level name.
            const std::string level = LevelManager::Instance ? std::to_string(LevelManager::Instance->GetCurLevel()) : std::string();
            CurrencyManager::Instance->AddCurrency(kGameCurrency, economy.endScreenBonus, true, CoinItem{"level", level});
        }
    } else {
        if (loseScreenUIEG) loseScreenUIEG->Show();
    }
}

void UIManager::Next() {
    if (winScreenUIEG) winScreenUIEG->Hide();
    if (LevelManager::Instance) LevelManager::Instance->LoadNextLevel();
}

void UIManager::Restart() {
    if (loseScreenUIEG) loseScreenUIEG->Hide();
    if (LevelManager::Instance) LevelManager::Instance->RestartLevel();
}

}  // namespace game
