#include "game/analytics/AnalyticsManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/common/LevelEvents.h"
#include "game/common/PlayerPrefKeys.h"

namespace game {

void AnalyticsManager::Start() {
    if (auto& progression = engine().analytics().progression) progression->Initialize();
    if (debugEnabled) engine::Log::Info("<color=yellow> [Analysis Event] GameStart </color>");
    if (LevelEvents::current) {
        levelStart_ = LevelEvents::current->OnLevelStart.Connect(this, &AnalyticsManager::OnLevelStart);
        levelEnd_ = LevelEvents::current->OnLevelEnd.Connect(this, &AnalyticsManager::OnLevelEnd);
    }
}

void AnalyticsManager::OnDisable() {
    levelStart_.Disconnect();
    levelEnd_.Disconnect();
}

void AnalyticsManager::OnLevelStart(int32_t _level) {
    const std::string level = std::to_string(_level);
    if (auto& progression = engine().analytics().progression)
        progression->NewProgressionEvent(engine::ProgressionStatus::Start, level);
    if (debugEnabled) engine::Log::Info("<color=yellow> [Analysis Event] LevelStart: " + level + " </color>");
}

void AnalyticsManager::OnLevelEnd(bool won) {
    const int32_t number = engine().prefs().GetInt(PlayerPrefKeys::CurrentLevel, 1);
    const std::string level = std::to_string(number);
    if (!won) return;
    auto& clients = engine().analytics();
    if (clients.attribution) clients.attribution->SendEvent("af_level_achieved", {{"af_level", level}});
    if (clients.progression) clients.progression->NewProgressionEvent(engine::ProgressionStatus::Complete, level);
    if (clients.parameters) {
        engine::EventParameters parameters;
        parameters.PutInt("LEVEL_NUMBER", number);
        clients.parameters->LogEvent(engine::ParametersClient::kLevelCompleted, parameters);
    }
    if (debugEnabled) engine::Log::Info("<color=yellow> [Analysis Event] LevelComplete: af_level " + level + " </color>");
}

void AnalyticsManager::DesignEvent(const std::string& name) {
    if (auto& progression = engine().analytics().progression) progression->NewDesignEvent(name);
    engine::Log::Info("<color=yellow> [Analysis Event]: " + name + " </color>");
}

void AnalyticsManager::EnterRoomEvent(int32_t roomID) { DesignEvent("Enter:Room " + std::to_string(roomID)); }

void AnalyticsManager::ExitRoomEvent(int32_t roomID, int32_t purchasesDone) {
    DesignEvent("Exit:Room " + std::to_string(roomID) + ": PurchasesDone :" + std::to_string(purchasesDone));
}

void AnalyticsManager::RoomCompletedEvent(int32_t roomID) { DesignEvent("Completed:Room " + std::to_string(roomID)); }

void AnalyticsManager::OnUseHint(int32_t levelID) { DesignEvent("Used:Hint : LevelNumber :" + std::to_string(levelID)); }

}  // namespace game
