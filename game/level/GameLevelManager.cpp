/*
 * Counts solved words as checkpoints and, a short wait after the last bubble, shows the win panel.
 * Going on from there pays the coins, marks the level as won and, a second later, loads the stored
 * room. Both payouts, for word levels and the tutorial, go through PayWin and are ignored while
 * the settings are open.
 */
#include "game/level/GameLevelManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/board/ShuffleManager.h"
#include "game/common/PlayerPrefKeys.h"
#include "game/common/VelmorUtilities.h"
#include "game/content/Strings.h"
#include "game/common/CurrencyId.h"
#include "game/currency/CurrencyManager.h"
#include "game/level/LevelManager.h"
#include "game/toolkit/InputManager.h"

namespace game {
namespace {

bool SettingsOpen() { return GameSettingsManager::Instance && GameSettingsManager::Instance->GetSettingsState(); }

void PlayClip(const SFXClip& clip) {
    if (SFXManager::Instance) SFXManager::Instance->PlayClip(clip);
}

}  // namespace

void GameLevelManager::Start() {
    if (!LevelManager::Instance) return;
    if (levelText) levelText->text = FillSlots(levelLine, {std::to_string(LevelManager::Instance->GetCurLevel())});
    // SaveWin stores this index as the won level, and LevelManager counts on from it to the next
    // one.
    LevelManager::Instance->lastActiveScene = engine().activeScene().buildIndex();
}

void GameLevelManager::NextCheckpoint() {
    // Runs before the increment because currentCheckpoint is the index of the bubble to fill. With
    // 3 bubbles, the third call sees index 2 and starts the completion; a fourth is turned away by
    // the range check, so the win is not shown twice.
    UpdateLevelBubble();
    ++currentCheckpoint;
}

void GameLevelManager::UpdateLevelBubble() {
    const auto bubbles = static_cast<int32_t>(levelBubble.size());
    if (currentCheckpoint >= bubbles) return;
    auto& bubble = levelBubble[static_cast<std::size_t>(currentCheckpoint)];
    if (bubble && !bubble->visible()) bubble->Show();
    if (currentCheckpoint + 1 == bubbles) StartRoutine(C_LevelCompleted());
}

engine::Routine GameLevelManager::C_LevelCompleted() {
    co_await VelmorUtilities::GetWaitForSeconds(0.8f);
    OnLevelComplete();
}

void GameLevelManager::OnLevelComplete() {
    PlayClip(winningSFX);
    if (winningScreenElement) winningScreenElement->Show();
}

void GameLevelManager::OnLevelFail() {
    if (InputManager::Instance) InputManager::Instance->SetInput(false);
    if (losingcreenElement) losingcreenElement->Show();
    PlayClip(loosingSFX);
}

void GameLevelManager::OnNextLevel() {
    if (SettingsOpen()) return;
    // Four words at 2 coins each pay 8; without a ShuffleManager the win pays 0.
    const auto words = ShuffleManager::instance ? ShuffleManager::instance->GetCollectionCount() : 0;
    PayWin(words * economy.coinsPerWord, "word");
    if (LevelManager::Instance) LevelManager::Instance->OnLevelEnd.Invoke(true);
    StartRoutine(C_NextLevel());
}

void GameLevelManager::OnTutroialNextLevel() {
    if (SettingsOpen()) return;
    PayWin(economy.tutorialCoins, "tutorial");
    StartRoutine(C_NextLevel());
}

void GameLevelManager::PayWin(int32_t coins, const char* itemType) {
    const std::string level = LevelManager::Instance ? std::to_string(LevelManager::Instance->GetCurLevel()) : std::string();
    if (CurrencyManager::Instance) CurrencyManager::Instance->AddCurrency(kGameCurrency, coins, true, CoinItem{itemType, level});
    // Follows the coins, so that this save covers them as well as the won mark.
    if (LevelManager::Instance) LevelManager::Instance->SaveWin();
}

engine::Routine GameLevelManager::C_NextLevel() {
    co_await VelmorUtilities::GetWaitForSeconds(1.0f);
    // Tested again after the wait, as the manager may have gone in that second.
    if (!LevelManager::Instance) co_return;
    LevelManager::Instance->LoadSpceficLevel(
        engine().prefs().GetInt(PlayerPrefKeys::CurrentRoom, LevelManager::Instance->firstRoomIndex));
}

void GameLevelManager::OnPlayAgain() {
    if (LevelManager::Instance) LevelManager::Instance->RestartLevel();
}

}  // namespace game
