// The designer data of content/game.json: the scene layout and what the long-lived managers read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "game/content/BoardContent.h"
#include "game/content/CurrencyContent.h"
#include "game/content/Languages.h"
#include "game/content/LevelList.h"
#include "game/content/RoomContent.h"
#include "game/content/Strings.h"
#include "game/content/TutorialContent.h"
#include "game/common/Economy.h"

namespace game {

struct SceneLayout {
    bool tutorialLevelAvailable = true;
    int32_t tutorialLevelIndex = 1;
    int32_t firstLevelIndex = 2;
    int32_t lastLevelIndex = 2;  // follows from the number of word levels
    int32_t firstRoomIndex = 3;
    int32_t lastRoomIndex = 3;  // follows from the number of rooms

    int32_t lastSceneIndex() const {
        return std::max({tutorialLevelAvailable ? tutorialLevelIndex : 0, lastLevelIndex, lastRoomIndex});
    }
    bool operator==(const SceneLayout&) const = default;
};

// The number the HUD shows on the first word level, on a player's first pass: the count starts at 1
// on the first level played, which is the tutorial when there is one, and each level passed adds 1.
inline int32_t FirstWordLevelNumber(bool tutorialLevelAvailable) { return tutorialLevelAvailable ? 2 : 1; }

struct SoundContent {
    std::vector<std::string> clips;
    engine::Vector2 volume{1, 1};
    engine::Vector2 pitch{1, 1};
    std::string group;  // empty: no output group
    bool operator==(const SoundContent&) const = default;
};

struct AudioContent {
    int32_t sfxSources = 4;
    std::string musicClip;
    float musicVolume = 1;  // the music source's volume: how far the music sits under the effects
    std::map<std::string, float> clipLengths;  // every recording the game knows, by name
    std::vector<std::string> mixerGroups;
    std::map<std::string, SoundContent> sounds;  // named effects (shuffle, pick, ...)
    bool operator==(const AudioContent&) const = default;
};

struct PanelTiming {
    float showSeconds = 0.25f;
    float hideSeconds = 0.2f;
    bool operator==(const PanelTiming&) const = default;
};

// The word level's own layout: level text, bubbles, win and lose panels.
struct LevelSceneContent {
    engine::Vector2 bubbleSize{64, 64};
    float bubbleSpacing = 84;
    float bubbleRowY = 1520;
    float levelTextY = 1700;
    float panelShowSeconds = 0.35f;
    float panelHideSeconds = 0.25f;
    bool operator==(const LevelSceneContent&) const = default;
};

// The hint pointer of a word level.
struct HintContent {
    float pointerDuration = 0.45f;
    engine::Vector2 home{4.0f, -7.6f};  // world position of the pointer's resting place
    engine::Vector2 pointerSize{1.1f, 1.1f};
    bool operator==(const HintContent&) const = default;
};

// The text of every content file, with the names to report faults under.
struct ContentTexts {
    std::string game, tuning, levels, rooms, tutorial;
    std::string gameFile = "content/game.json", tuningFile = "content/tuning.json", levelsFile = "content/levels.json",
                roomsFile = "content/rooms.json", tutorialFile = "content/tutorial.json";
    // Files that could not be read, by name, with the reason ("No such file or directory"): a fault
    // of their own, and the other files are still checked.
    std::map<std::string, std::string> unreadable;
    // The other languages, by code (content/lang/<code>/): a strings table each, and a level pack
    // where the language has one of its own (else it plays the English pack).
    struct Language {
        std::string strings, stringsFile;
        std::optional<std::string> levels;
        std::string levelsFile;
    };
    std::map<std::string, Language> languages;
};

struct GameContent {
    SceneLayout scenes;
    AudioContent audio;
    PanelTiming loadingScreen;
    PanelTiming settingsScreen;
    bool analyticsDebug = false;  // level events and the game start also go to the log
    std::string analyticsCollector;  // where the web page sends the analytics lines; empty: nowhere
    BoardContent board;
    CurrencyContent currency;
    Economy economy;
    LevelSceneContent levelScene;
    HintContent hint;
    LevelList levels;
    RoomList rooms;
    RoomTuning room;
    TutorialContent tutorial;
    // The texts of every language by its code, English among them.
    StringTables strings;
    // `levels` is the pack of this language; `languageLevels` holds the packs of the others that
    // have one of their own (a baked image for the web holds one pack only).
    std::string levelsLanguage = std::string(kEnglish);
    std::map<std::string, LevelList> languageLevels;

    // The word levels a player of `language` plays: its own pack, else the one this content holds.
    const LevelList& LevelsOf(std::string_view language) const {
        if (language == levelsLanguage) return levels;
        auto own = languageLevels.find(std::string(language));
        return own != languageLevels.end() ? own->second : levels;
    }

    // Throws ContentErrors naming the file, the field and its place of every fault, also of faults
    // between files (room scenes, as many as rooms.json lists, overlapping the word levels that
    // levels.json makes; tutorial cards outside the play area of levels.json). With `canDrawClue`,
    // a clue it refuses is a fault too.
    static GameContent Load(const ContentTexts& texts, const ClueTest& canDrawClue = {});
    bool operator==(const GameContent&) const = default;
};

}  // namespace game
