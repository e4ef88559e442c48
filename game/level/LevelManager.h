// The level sequencer: picks the scene to show at launch from the stored progress, loads scenes
// behind the loading screen, moves the stored progress on, and raises the load and level events.
// It lives on the persistent global object, so its loading routine runs across scene loads.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/ui/AnimatedPanelGroup.h"
#include "engine/ui/Image.h"
#include "game/common/LevelEvents.h"

namespace game {

class LevelManager : public LevelEvents {
public:
    static inline engine::Ref<LevelManager> Instance;

    int32_t firstLevelIndex = 2;
    int32_t lastLevelIndex = 2;
    int32_t firstRoomIndex = 3;
    int32_t lastRoomIndex = 3;
    bool tutorialLevelAvailable = true;
    int32_t tutorialLevelIndex = 1;
    engine::Ref<engine::AnimatedPanelGroup> loadingScreenUIEG;
    engine::Ref<engine::Image> loadingBarFillIMG;

    int32_t lastActiveScene = 0;

    void LoadNextLevel() override;
    void RestartLevel();
    void FinishedTutorialLevel();
    bool IsTutorialLevel();
    void ReloadCurrentScene();
    void IncreaseRound() override;
    // Despite its name, loads a room: the room scene `scene`, without the loading screen, going
    // back to the first room past the last one. The name is the design's and stays.
    void LoadSpceficLevel(int32_t scene);
    void LoadFirstLevel();
    void LoadTutorialLevel();
    int32_t GetCurLevel();
    // The win panel's next button, once its coins are added: marks the level just played as won
    // and waiting for its room ("WON_LEVEL_INDEX"), and saves the coins and the mark together.
    void SaveWin();

    // True from the moment a load is asked for until its OnLevelStart has been raised.
    bool isLoading() const { return loading_; }

    bool IsWordLevelScene(int32_t scene) const override { return scene >= firstLevelIndex && scene <= lastLevelIndex; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void NextLevel();
    void LoadLevel(int32_t sceneIndex, bool showLoading);
    void UpdateProgressToNewVersion();
    void ResetCycle();
    // "LEVEL_INDEX", brought back to the first word level (stored, with one log line) when it names
    // no word level of this build.
    int32_t StoredLevelIndex();
    // The room scene to load for a stored "CURRENT_ROOM": past the last room the rooms start over
    // at the first, and so does an index below the first (with one log line); either is stored.
    int32_t RoomToVisit(int32_t scene);
    // The level won in an earlier run whose room was left without its next button, if any. A
    // stored index that names no level is dropped with one log line.
    std::optional<int32_t> WonLevelAwaitingRoom();
    // The player passed the end of the levels in a build with fewer of them than this one.
    bool UpdateDue();
    engine::Routine LoadAsynchronously(int32_t sceneIndex);
    void OnLevelStarted(int32_t level);
    // A second load while one runs would advance the stored level twice: refuse it, with one log line.
    bool RefuseWhileLoading(std::string_view operation);

    bool loading_ = false;
    // From Start to OnDisable.
    engine::Connection levelStarted_;
};

}  // namespace game
