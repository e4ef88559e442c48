// The designer data of content/game.json: the scene layout and what the long-lived managers read.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace game {

struct SceneLayout {
    bool tutorialLevelAvailable = true;
    int32_t tutorialLevelIndex = 1;
    int32_t firstLevelIndex = 2;
    int32_t lastLevelIndex = 2;
    int32_t firstRoomIndex = 3;
    int32_t lastRoomIndex = 3;

    int32_t lastSceneIndex() const;
};

struct SoundContent {
    std::vector<std::string> clips;
    engine::Vector2 volume{1, 1};
    engine::Vector2 pitch{1, 1};
    std::string group;  // empty: no output group
};

struct AudioContent {
    int32_t sfxSources = 4;
    std::string musicClip;
    std::map<std::string, float> clipLengths;  // every recording the game knows, by name
    std::vector<std::string> mixerGroups;
    std::map<std::string, SoundContent> sounds;  // named effects (shuffle, pick, ...)
};

struct PanelTiming {
    float showSeconds = 0.25f;
    float hideSeconds = 0.2f;
};

struct GameContent {
    SceneLayout scenes;
    AudioContent audio;
    PanelTiming loadingScreen;
    PanelTiming settingsScreen;
    bool analyticsDebug = false;  // level events and the game start also go to the log

    // Throws ContentError naming the file and the field on any fault.
    static GameContent Parse(std::string_view text, const std::string& file);
};

}  // namespace game
