// What a front-end may ask of the running game and do to it, so that app/ never reaches into the
// game's managers: the settings screen, the coin balance, the scene that is up and the word level's
// state. Every call is safe before the first scene and between scenes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Engine.h"

namespace game {

class GameFacade {
public:
    explicit GameFacade(engine::Engine& engine) : engine_(engine) {}

    // The settings screen, where the global object has one.
    bool SettingsOpen() const;
    void OpenSettings();
    void CloseSettings();
    void ToggleSettings();

    // The coin balance as the store holds it (0 while nothing is stored).
    int32_t StoredBalance() const;

    // The scene that is up: its index in the scene list and its name.
    int32_t SceneIndex() const;
    std::string SceneName() const;

    // A word level is loaded and waits for its first tap, its letters not yet dealt.
    bool LevelWaiting() const;
    // A word level is loaded and its letters are dealt: the player is at it.
    bool LevelRunning() const;

    // The player lets the game write and send analytics (the settings screen's switch).
    bool AnalyticsAllowed() const;

    // Logs the level sequencer's events (load start and end, level start and end) as they come.
    void LogLevelEvents();

private:
    engine::Engine& engine_;
};

}  // namespace game
