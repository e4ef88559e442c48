// The one rig for tests of the game: the real game as InstallGame sets it up (the "GlobalManager"
// template, the scene list, the before-first-scene hook), headless, on a manual 60 Hz clock with an
// in-memory store that a test can preset and read back. A test may put scenes of its own in place
// of the shipped ones.
#pragma once

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/analytics/RecordingAnalytics.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/Engine.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/level/LevelManager.h"
#include "game/scenes/GameSetup.h"

namespace testing_support {

inline std::string ReadContentFile(const std::string& name) {
    std::ifstream in(std::string(LETTERLOFT_SOURCE_DIR) + "/content/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One section of content/tuning.json ("board", "currency", ...) as JSON text of its own.
inline std::string TuningSection(const std::string& name) {
    return nlohmann::json::parse(ReadContentFile("tuning.json")).at(name).dump();
}

inline game::ContentTexts ShippedTexts() {
    game::ContentTexts texts;
    texts.game = ReadContentFile("game.json");
    texts.tuning = ReadContentFile("tuning.json");
    texts.levels = ReadContentFile("levels.json");
    texts.rooms = ReadContentFile("rooms.json");
    texts.tutorial = ReadContentFile("tutorial.json");
    return texts;
}

// Read once per test program: the pack is large, and most tests start from it unchanged.
inline game::GameContent ShippedContent() {
    static const game::GameContent shipped = game::GameContent::Load(ShippedTexts());
    return shipped;
}

class GameHarness {
public:
    explicit GameHarness(game::GameContent content = ShippedContent(), engine::PrefsValues stored = {}, int memoryMB = 4096,
                         engine::EngineConfig config = {}, std::map<int, engine::SceneBuilder> scenes = {}) {
        engine = std::make_unique<engine::Engine>(config);
        engine->device().systemMemorySize = memoryMB;
        auto backend = std::make_unique<engine::MemoryPrefsBackend>(std::move(stored));
        this->backend = backend.get();
        engine->SetPrefs(std::make_unique<engine::PlayerPrefs>(std::move(backend)));
        engine->SetAnalytics(engine::MakeRecordingAnalytics(analytics));
        assets = game::InstallGame(*engine, std::move(content));
        for (auto& [index, builder] : scenes) engine->RegisterScene(index, "test scene " + std::to_string(index), std::move(builder));
    }

    engine::Engine* operator->() { return engine.get(); }

    void Boot() { engine->Boot(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    // Frames until no load runs any more (its OnLevelStart has been raised).
    int FramesUntilLoaded(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            engine->Step(1.0f / 60.0f);
            if (!levels().isLoading()) return i + 1;
        }
        return -1;
    }
    // Steps until the predicate holds; returns the number of frames it took, or -1 after `limit`.
    int FramesUntil(const std::function<bool()>& done, int limit = 6000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            engine->Step(1.0f / 60.0f);
        }
        return done() ? limit : -1;
    }
    game::LevelManager& levels() { return *game::LevelManager::Instance; }
    engine::PlayerPrefs& prefs() { return engine->prefs(); }
    int sceneIndex() { return engine->activeScene().buildIndex(); }
    const engine::SilentAudioDevice& audio() { return static_cast<engine::SilentAudioDevice&>(engine->audio()); }

    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<game::GameAssets> assets;
    engine::MemoryPrefsBackend* backend = nullptr;
    // Every analytics call, in order, across the three clients.
    std::shared_ptr<engine::AnalyticsCallLog> analytics = std::make_shared<engine::AnalyticsCallLog>();
};

}  // namespace testing_support
