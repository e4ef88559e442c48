#include "game/level/LevelManager.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/math/Saturating.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/common/PlayerPrefKeys.h"
#include "game/common/SaveProgress.h"
#include "game/common/VelmorUtilities.h"
#include "game/level/StoredRoom.h"

namespace game {
namespace {

// The engine reports 0.9 once the scene is prepared, worked out as 0.9 × frames done / frames,
// which can land one float step below 0.9: a bar that close to full is full.
float LoadingBarFill(float progress) {
    const float fill = std::clamp(progress / 0.9f, 0.0f, 1.0f);
    return fill > 1.0f - 1e-6f ? 1.0f : fill;
}

}  // namespace

void LevelManager::Awake() {
    Instance = this;
    current = this;
    const int memory = engine().device().systemMemorySize;
    engine().SetTargetFrameRate(memory < 1024 ? 30 : memory < 2048 ? 40 : 60);
}

void LevelManager::Start() {
    levelStarted_ = OnLevelStart.Connect(this, &LevelManager::OnLevelStarted);
    if (engine().activeScene().buildIndex() != 0) return;

    auto& prefs = engine().prefs();
    // Before anything reads the stored room: rooms that moved since the save keep the player in theirs.
    if (KeepStoredRoom(prefs, firstRoomIndex, lastRoomIndex - firstRoomIndex + 1)) SaveProgress(prefs, SaveMoment::RoomsMoved);
    // Quit or killed in the room after a win: the win is paid and saved, but "LEVEL_INDEX" moves
    // on only at the room's next button. Replaying the won level would pay it again, so the launch
    // goes back to the room the win led to, and that button goes on from the won level as it
    // would have. An update's migration wipes the store and starts from the new levels instead.
    if (const std::optional<int32_t> won = WonLevelAwaitingRoom(); won && !UpdateDue()) {
        lastActiveScene = *won;
        const int32_t room = RoomToVisit(prefs.GetInt(PlayerPrefKeys::CurrentRoom, firstRoomIndex));
        engine::Log::Info("launch: the room after the level won in scene " + std::to_string(*won) + ", scene " + std::to_string(room));
        LoadLevel(room, true);
        return;
    }
    int32_t target;
    if (tutorialLevelAvailable && prefs.GetInt(PlayerPrefKeys::FinishedTutorialLevel, 0) == 0 &&
        prefs.GetInt(PlayerPrefKeys::CurrentLevel, 1) <= 1) {
        target = tutorialLevelIndex;
        engine::Log::Info("launch: the tutorial is due, scene " + std::to_string(target));
    } else {
        if (UpdateDue()) {
            // The migration stores the level after the old last one as the level to load.
            UpdateProgressToNewVersion();
            target = StoredLevelIndex();
            engine::Log::Info("launch: new levels since the last version, scene " + std::to_string(target));
        } else {
            target = StoredLevelIndex();
            engine::Log::Info("launch: the saved word level, scene " + std::to_string(target));
        }
    }
    LoadLevel(target, true);
}

void LevelManager::OnDisable() {
    levelStarted_.Disconnect();
    loading_ = false;  // the loading routine ends with this object's deactivation
}

bool LevelManager::UpdateDue() {
    auto& prefs = engine().prefs();
    return prefs.GetInt(PlayerPrefKeys::PlayerFinishedTheDemo, 0) >= 1 &&
           prefs.GetInt(PlayerPrefKeys::LastSavedLevelIndex, 0) < lastLevelIndex;
}

std::optional<int32_t> LevelManager::WonLevelAwaitingRoom() {
    auto& prefs = engine().prefs();
    if (!prefs.HasKey(PlayerPrefKeys::WonLevelIndex)) return std::nullopt;
    const int32_t won = prefs.GetInt(PlayerPrefKeys::WonLevelIndex);
    if ((tutorialLevelAvailable && won == tutorialLevelIndex) || (won >= firstLevelIndex && won <= lastLevelIndex)) return won;
    engine::Log::Warning("stored " + PlayerPrefKeys::WonLevelIndex + " " + std::to_string(won) + " is not a level (the tutorial " +
                         std::to_string(tutorialLevelIndex) + ", or " + std::to_string(firstLevelIndex) + " to " +
                         std::to_string(lastLevelIndex) + "); it is dropped and the launch goes on as usual");
    prefs.DeleteKey(PlayerPrefKeys::WonLevelIndex);
    SaveProgress(prefs, SaveMoment::StoredValueRepaired);
    return std::nullopt;
}

void LevelManager::SaveWin() {
    auto& prefs = engine().prefs();
    prefs.SetInt(PlayerPrefKeys::WonLevelIndex, lastActiveScene);
    SaveProgress(prefs, SaveMoment::LevelWon);
}

void LevelManager::UpdateProgressToNewVersion() {
    engine::Log::Info("<color=cyan> Update detected! </color>");
    auto& prefs = engine().prefs();
    const int32_t lastSavedIndex = prefs.GetInt(PlayerPrefKeys::LastSavedLevelIndex, 0);
    const int32_t lastSavedLevel = prefs.GetInt(PlayerPrefKeys::LastSavedLevel, 0);
    const int32_t finishedTutorial = prefs.GetInt(PlayerPrefKeys::FinishedTutorialLevel, 0);
    const int32_t rated = prefs.GetInt(PlayerPrefKeys::PlayerRatedTheGame, 0);
    const int32_t music = prefs.GetInt(PlayerPrefKeys::MusicState, 1);
    const int32_t sfx = prefs.GetInt(PlayerPrefKeys::SFXState, 1);
    prefs.DeleteAll();
    prefs.SetInt(PlayerPrefKeys::LevelIndex, engine::SaturatingAdd(lastSavedIndex, 1));
    prefs.SetInt(PlayerPrefKeys::CurrentLevel, engine::SaturatingAdd(lastSavedLevel, 1));
    prefs.SetInt(PlayerPrefKeys::FinishedTutorialLevel, finishedTutorial);
    prefs.SetInt(PlayerPrefKeys::MusicState, music);
    prefs.SetInt(PlayerPrefKeys::SFXState, sfx);
    prefs.SetInt(PlayerPrefKeys::PlayerRatedTheGame, rated);
}

int32_t LevelManager::StoredLevelIndex() {
    auto& prefs = engine().prefs();
    const int32_t stored = prefs.GetInt(PlayerPrefKeys::LevelIndex, firstLevelIndex);
    if (stored >= firstLevelIndex && stored <= lastLevelIndex) return stored;
    // A content update that removed levels (or an edited save) must not lock the player out: go on
    // from the first word level, as passing the last one does, and keep the rest of the progress.
    engine::Log::Warning("stored " + PlayerPrefKeys::LevelIndex + " " + std::to_string(stored) +
                         " is not a word level (" + std::to_string(firstLevelIndex) + " to " +
                         std::to_string(lastLevelIndex) + "); going on from the first word level");
    prefs.SetInt(PlayerPrefKeys::LevelIndex, firstLevelIndex);
    SaveProgress(prefs, SaveMoment::StoredValueRepaired);
    return firstLevelIndex;
}

bool LevelManager::RefuseWhileLoading(std::string_view operation) {
    if (!loading_) return false;
    engine::Log::Warning("a scene load is already running; " + std::string(operation) + " ignored");
    return true;
}

void LevelManager::LoadLevel(int32_t sceneIndex, bool showLoading) {
    if (loadingScreenUIEG) loadingScreenUIEG->SetVisibility(showLoading);
    loading_ = true;
    StartRoutine(LoadAsynchronously(sceneIndex));
}

engine::Routine LevelManager::LoadAsynchronously(int32_t sceneIndex) {
    OnLoadStart.Invoke();
    if (loadingBarFillIMG) loadingBarFillIMG->SetFillAmount(0);
    co_await VelmorUtilities::GetWaitForSeconds(0.5f);
    auto operation = engine().LoadSceneAsync(sceneIndex);
    for (;;) {
        if (operation->failed()) {
            // Nothing will replace the current scene; give the controls back rather than hang.
            loading_ = false;
            if (loadingScreenUIEG) loadingScreenUIEG->SetVisibility(false);
            co_return;
        }
        if (operation->isDone()) {
            loading_ = false;
            OnLoadEnd.Invoke();
            if (loadingScreenUIEG) loadingScreenUIEG->SetVisibility(false);
            OnLevelStart.Invoke(GetCurLevel());
            co_return;
        }
        if (loadingBarFillIMG) loadingBarFillIMG->SetFillAmount(LoadingBarFill(operation->progress()));
        co_await engine::NextFrame();
    }
}

void LevelManager::OnLevelStarted(int32_t level) {
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->OnLevelStart(level);
}

void LevelManager::LoadNextLevel() {
    if (RefuseWhileLoading("LoadNextLevel")) return;
    auto& prefs = engine().prefs();
    const int32_t a = prefs.GetInt(PlayerPrefKeys::CurrentLevel, 1);
    if (lastActiveScene == lastLevelIndex) {
        ResetCycle();
        if (prefs.GetInt(PlayerPrefKeys::PlayerFinishedTheDemo, 0) <= 0) {
            prefs.SetInt(PlayerPrefKeys::LastSavedLevelIndex, lastLevelIndex);
            prefs.SetInt(PlayerPrefKeys::PlayerFinishedTheDemo, 1);
            prefs.SetInt(PlayerPrefKeys::LastSavedLevel, a);
        }
    } else {
        prefs.SetInt(PlayerPrefKeys::LevelIndex, engine::SaturatingAdd(lastActiveScene, 1));
    }
    prefs.SetInt(PlayerPrefKeys::CurrentLevel, engine::SaturatingAdd(a, 1));
    // The won level is behind the player now, in the same save as the level it moved on to.
    prefs.DeleteKey(PlayerPrefKeys::WonLevelIndex);
    SaveProgress(prefs, SaveMoment::NextLevel);
    NextLevel();
}

void LevelManager::ResetCycle() {
    auto& prefs = engine().prefs();
    prefs.SetInt(PlayerPrefKeys::ThanksForPlayingPopup, 1);
    prefs.SetInt(PlayerPrefKeys::LevelIndex, firstLevelIndex);
}

void LevelManager::NextLevel() {
    if (RefuseWhileLoading("NextLevel")) return;
    LoadLevel(StoredLevelIndex(), true);
}

void LevelManager::RestartLevel() { NextLevel(); }

void LevelManager::FinishedTutorialLevel() {
    if (RefuseWhileLoading("FinishedTutorialLevel")) return;
    auto& prefs = engine().prefs();
    prefs.SetInt(PlayerPrefKeys::FinishedTutorialLevel, 1);
    prefs.SetInt(PlayerPrefKeys::LevelIndex, firstLevelIndex);
    prefs.SetInt(PlayerPrefKeys::CurrentLevel, 1);
    prefs.DeleteKey(PlayerPrefKeys::WonLevelIndex);
    SaveProgress(prefs, SaveMoment::TutorialFinished);
    NextLevel();
}

bool LevelManager::IsTutorialLevel() { return engine().activeScene().buildIndex() == tutorialLevelIndex; }

void LevelManager::ReloadCurrentScene() {
    if (RefuseWhileLoading("ReloadCurrentScene")) return;
    LoadLevel(StoredLevelIndex(), true);
}

void LevelManager::IncreaseRound() {
    auto& prefs = engine().prefs();
    prefs.SetInt(PlayerPrefKeys::GameRound, engine::SaturatingAdd(prefs.GetInt(PlayerPrefKeys::GameRound, 0), 1));
}

void LevelManager::LoadSpceficLevel(int32_t scene) {
    if (RefuseWhileLoading("LoadSpceficLevel")) return;
    engine::Log::Info("LoadSpceficLevel: scene " + std::to_string(scene));
    LoadLevel(RoomToVisit(scene), false);
}

int32_t LevelManager::RoomToVisit(int32_t scene) {
    if (scene >= firstRoomIndex && scene <= lastRoomIndex) return scene;
    if (scene < firstRoomIndex) {
        // Only a damaged or edited save names a room below the first; loading it would open a word
        // level (or nothing) as if it were a room. Start the room cycle over, as the wrap does.
        engine::Log::Warning("stored " + PlayerPrefKeys::CurrentRoom + " " + std::to_string(scene) +
                             " is not a room (" + std::to_string(firstRoomIndex) + " to " +
                             std::to_string(lastRoomIndex) + "); visiting the first room");
    }
    engine().prefs().SetInt(PlayerPrefKeys::CurrentRoom, firstRoomIndex);
    SaveProgress(engine().prefs(), SaveMoment::RoomCycleStarted);
    return firstRoomIndex;
}

void LevelManager::LoadFirstLevel() {
    if (RefuseWhileLoading("LoadFirstLevel")) return;
    LoadLevel(firstLevelIndex, true);
}

void LevelManager::LoadTutorialLevel() {
    if (RefuseWhileLoading("LoadTutorialLevel")) return;
    LoadLevel(tutorialLevelIndex, true);
}

int32_t LevelManager::GetCurLevel() { return engine().prefs().GetInt(PlayerPrefKeys::CurrentLevel, 1); }

}  // namespace game
