#include "game/content/GameContent.h"

#include <algorithm>

#include "game/content/ContentReader.h"

namespace game {
namespace {

// The room scenes stand far past the word levels (game.json puts the first at 100000), so a pack
// can grow by any number of levels without moving a room a save points at.
constexpr int32_t kMaxSceneIndex = 1000000;
// Any one sum the game pays or charges: far beyond a sensible price, and low enough that a win of
// many words stays far inside a balance's 32 bits.
constexpr int32_t kMaxSum = 100000;

engine::Vector2 ReadRange(const ContentReader& r, float min, float max) {
    if (r.Size() != 2) r.Fail("expected a pair [low, high]");
    float lo = r.At(0).Float(min, max), hi = r.At(1).Float(min, max);
    if (hi < lo) r.Fail("the high end lies below the low end");
    return {lo, hi};
}

PanelTiming ReadPanel(const ContentReader& r) {
    return {r.Field("showSeconds").Float(0, 10), r.Field("hideSeconds").Float(0, 10)};
}

SceneLayout ReadScenes(const ContentReader& r, std::size_t wordLevels, std::size_t rooms) {
    SceneLayout s;
    s.tutorialLevelAvailable = r.Field("tutorialLevelAvailable").Bool();
    s.tutorialLevelIndex = r.Field("tutorialLevelIndex").Int(1, kMaxSceneIndex);
    s.firstLevelIndex = r.Field("firstLevelIndex").Int(1, kMaxSceneIndex);
    s.lastLevelIndex = s.firstLevelIndex + static_cast<int32_t>(wordLevels) - 1;
    s.firstRoomIndex = r.Field("firstRoomIndex").Int(1, kMaxSceneIndex);
    const int64_t lastRoom = int64_t{s.firstRoomIndex} + static_cast<int64_t>(rooms) - 1;
    if (lastRoom > kMaxSceneIndex)
        r.Field("firstRoomIndex").Fail("is too high for the " + std::to_string(rooms) + " rooms of rooms.json: the last would be scene " +
                                       std::to_string(lastRoom) + ", above " + std::to_string(kMaxSceneIndex));
    s.lastRoomIndex = static_cast<int32_t>(lastRoom);
    auto overlaps = [](int32_t a0, int32_t a1, int32_t b0, int32_t b1) { return a0 <= b1 && b0 <= a1; };
    if (overlaps(s.firstLevelIndex, s.lastLevelIndex, s.firstRoomIndex, s.lastRoomIndex))
        r.Field("firstRoomIndex").Fail("the room scenes (" + std::to_string(s.firstRoomIndex) + " to " + std::to_string(s.lastRoomIndex) +
                                       " for the rooms of rooms.json) overlap the word level scenes (" + std::to_string(s.firstLevelIndex) +
                                       " to " + std::to_string(s.lastLevelIndex) + " for the levels of levels.json)");
    if (s.tutorialLevelAvailable) {
        // The tutorial counts as the level before the first word level: passing it stores its index + 1.
        if (s.firstLevelIndex != s.tutorialLevelIndex + 1)
            r.Field("firstLevelIndex").Fail("must follow the tutorial scene directly (" + std::to_string(s.tutorialLevelIndex + 1) + ")");
        if (overlaps(s.tutorialLevelIndex, s.tutorialLevelIndex, s.firstRoomIndex, s.lastRoomIndex))
            r.Field("tutorialLevelIndex").Fail("lies among the room scenes");
    }
    return s;
}

AudioContent ReadAudio(const ContentReader& r) {
    AudioContent a;
    a.sfxSources = r.Field("sfxSources").Int(1, 64);
    auto lengths = r.Field("clips");
    for (const auto& name : lengths.Keys()) a.clipLengths[name] = lengths.Field(name).Float(0.01f, 600);
    if (a.clipLengths.empty()) lengths.Fail("lists no recordings");
    auto groups = r.Field("mixerGroups");
    for (std::size_t i = 0; i < groups.Size(); ++i) a.mixerGroups.push_back(groups.At(i).String());
    auto music = r.Field("musicClip");
    a.musicClip = music.String();
    if (!a.clipLengths.count(a.musicClip)) music.Fail("names no recording of audio.clips");
    if (r.Has("musicVolume")) a.musicVolume = r.Field("musicVolume").Float(0, 1);
    auto sounds = r.Field("sounds");
    for (const auto& name : sounds.Keys()) {
        auto s = sounds.Field(name);
        SoundContent sound;
        auto clips = s.Field("clips");
        for (std::size_t i = 0; i < clips.Size(); ++i) {
            auto clip = clips.At(i);
            sound.clips.push_back(clip.String());
            if (!a.clipLengths.count(sound.clips.back())) clip.Fail("names no recording of audio.clips");
        }
        sound.volume = ReadRange(s.Field("volume"), 0, 1);
        sound.pitch = ReadRange(s.Field("pitch"), 0.1f, 3);
        if (s.Has("group")) {
            auto g = s.Field("group");
            sound.group = g.String();
            if (std::find(a.mixerGroups.begin(), a.mixerGroups.end(), sound.group) == a.mixerGroups.end())
                g.Fail("names no group of audio.mixerGroups");
        }
        a.sounds[name] = std::move(sound);
    }
    return a;
}

LevelSceneContent ReadLevelScene(const ContentReader& r) {
    LevelSceneContent l;
    auto size = r.Field("bubbleSize");
    l.bubbleSize = ReadRange(size, 1, 1080);
    l.bubbleSpacing = r.Field("bubbleSpacing").Float(1, 1080);
    l.bubbleRowY = r.Field("bubbleRowY").Float(0, 1920);
    l.levelTextY = r.Field("levelTextY").Float(0, 1920);
    l.panelShowSeconds = r.Field("panelShowSeconds").Float(0, 10);
    l.panelHideSeconds = r.Field("panelHideSeconds").Float(0, 10);
    return l;
}

HintContent ReadHint(const ContentReader& r) {
    HintContent h;
    h.pointerDuration = r.Field("pointerDuration").Float(0, 10);
    h.home = r.Field("home").Vector2(-20, 20);
    h.pointerSize = ReadRange(r.Field("pointerSize"), 0.01f, 10);
    return h;
}

Economy ReadEconomy(const ContentReader& r) {
    struct Sum {
        const char* key;
        int32_t Economy::*field;
        int32_t min;
    };
    // A hint is never free: a free one would be bought with no coins at all.
    constexpr Sum kSums[] = {{"hintPrice", &Economy::hintPrice, 1},
                             {"tutorialCoins", &Economy::tutorialCoins, 0},
                             {"coinsPerWord", &Economy::coinsPerWord, 0},
                             {"endScreenBonus", &Economy::endScreenBonus, 0}};
    Economy e;
    for (const Sum& sum : kSums) e.*sum.field = r.Field(sum.key).Int(sum.min, kMaxSum);
    return e;
}

}  // namespace

GameContent GameContent::Load(const ContentTexts& texts) {
    GameContent c;
    auto tuning = ContentReader::Parse(texts.tuning, texts.tuningFile);
    c.board = ParseBoardContent(tuning.Field("board"));
    c.currency = ParseCurrencyContent(tuning.Field("currency"));
    c.economy = ReadEconomy(tuning.Field("economy"));
    c.levelScene = ReadLevelScene(tuning.Field("level"));
    c.hint = ReadHint(tuning.Field("hint"));
    c.room = ParseRoomTuning(tuning.Field("room"));
    c.levels = ParseLevelList(texts.levels, texts.levelsFile, c.board);
    c.tutorial = ParseTutorialContent(texts.tutorial, texts.tutorialFile, c.board, c.levels.playArea);
    c.rooms = ParseRoomList(texts.rooms, texts.roomsFile);

    auto root = ContentReader::Parse(texts.game, texts.gameFile);
    c.scenes = ReadScenes(root.Field("scenes"), c.levels.levels.size(), c.rooms.rooms.size());
    c.audio = ReadAudio(root.Field("audio"));
    c.loadingScreen = ReadPanel(root.Field("loadingScreen"));
    c.settingsScreen = ReadPanel(root.Field("settingsScreen"));
    c.analyticsDebug = root.Field("analytics").Field("debugEnabled").Bool();
    auto arrive = tuning.Field("currency").Field("coins").Field("coinArriveSound");
    if (!c.audio.sounds.count(c.currency.coins.coinArriveSound)) arrive.Fail("names no sound of game.json audio.sounds");
    return c;
}

}  // namespace game
