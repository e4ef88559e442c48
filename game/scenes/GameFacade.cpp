/*
 * Answers a front-end's questions by looking up the managers' current instances and the engine's
 * store and active scene on each call, keeping no state but the engine reference. When a manager
 * is absent, the queries return false and the commands do nothing.
 */
#include "game/scenes/GameFacade.h"

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/AnimatedPanel.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/board/ShuffleManager.h"
#include "game/common/CurrencyId.h"
#include "game/common/PlayerPrefKeys.h"
#include "game/level/LevelManager.h"

namespace game {
namespace {

// Null when there is no settings manager or it has no screen; callers must check.
engine::AnimatedPanel* SettingsScreen() {
    auto* settings = GameSettingsManager::Instance.get();
    return settings ? settings->settingsScreen.get() : nullptr;
}

// The word level that is up, loaded; nullptr while loading or on any other scene.
const ShuffleManager* LoadedLevel() {
    // Loading is ruled out first, so a shuffle manager that exists during a load does not count as
    // a level that is up.
    if (!LevelManager::Instance || LevelManager::Instance->isLoading()) return nullptr;
    return ShuffleManager::instance.get();
}

}  // namespace

bool GameFacade::SettingsOpen() const {
    const engine::AnimatedPanel* screen = SettingsScreen();
    return screen && screen->visible();
}

void GameFacade::OpenSettings() {
    // The visibility check keeps a repeated call from starting the show motion again.
    if (auto* screen = SettingsScreen(); screen && !screen->visible()) screen->Show();
}

void GameFacade::CloseSettings() {
    if (auto* screen = SettingsScreen(); screen && screen->visible()) screen->Hide();
}

void GameFacade::ToggleSettings() {
    if (SettingsOpen()) CloseSettings();
    else OpenSettings();
}

int32_t GameFacade::StoredBalance() const { return engine_.prefs().GetInt(kGameCurrency); }

// With no choice stored the default of 1 counts as consent; a stored value other than 1 means no.
bool GameFacade::AnalyticsAllowed() const { return engine_.prefs().GetInt(PlayerPrefKeys::AnalyticsConsent, 1) == 1; }

int32_t GameFacade::SceneIndex() const { return engine_.activeScene().buildIndex(); }

std::string GameFacade::SceneName() const { return engine_.activeScene().name(); }

// Not the opposite of LevelRunning: both are false while loading and outside word levels.
bool GameFacade::LevelWaiting() const {
    const ShuffleManager* level = LoadedLevel();
    return level && !level->GetGameState();
}

bool GameFacade::LevelRunning() const {
    const ShuffleManager* level = LoadedLevel();
    return level && level->GetGameState();
}

// Needs the level manager to exist already, otherwise nothing is logged. Each call adds another
// set of listeners, so calling it twice logs every event twice.
void GameFacade::LogLevelEvents() {
    auto* levels = LevelManager::Instance.get();
    if (!levels) return;
    levels->OnLoadStart.AddListener([] { engine::Log::Info("event: OnLoadStart"); });
    // The engine, not this facade: the listeners stay as long as the sequencer.
    levels->OnLoadEnd.AddListener([&e = engine_] {
        // The scene is read when the event fires, so the line names the scene active at that
        // moment.
        engine::Log::Info("event: OnLoadEnd, scene " + std::to_string(e.activeScene().buildIndex()) + " (" +
                          e.activeScene().name() + ")");
    });
    levels->OnLevelStart.AddListener([](int32_t level) { engine::Log::Info("event: OnLevelStart(" + std::to_string(level) + ")"); });
    levels->OnLevelEnd.AddListener([](bool won) { engine::Log::Info(std::string("event: OnLevelEnd(") + (won ? "true" : "false") + ")"); });
}

}  // namespace game
