#include "game/content/GameContent.h"

#include <algorithm>
#include <optional>

#include "game/content/ContentFaults.h"
#include "game/content/ContentReader.h"
#include "game/content/StringsContent.h"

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

// Where the analytics lines are sent: empty (nowhere), or an http or https URL with a host, of
// printable ASCII without blanks, as the page hands it to the browser unchanged.
std::string ReadCollectorUrl(const ContentReader& analytics) {
    if (!analytics.Has("collectorUrl")) return {};
    const ContentReader field = analytics.Field("collectorUrl");
    const std::string url = field.String();
    if (url.empty()) return url;
    const std::size_t scheme = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
    const bool printable = std::all_of(url.begin(), url.end(), [](char ch) { return ch > ' ' && ch < 0x7f; });
    const std::size_t hostEnd = scheme ? url.find_first_of("/?#", scheme) : 0;
    const bool host = scheme && (hostEnd == std::string::npos ? url.size() : hostEnd) > scheme;
    if (!scheme || !printable || !host)
        field.Fail("is " + ContentReader::Quote(url) + ", not an http or https URL (like \"https://example.org/collect\"; empty sends nothing)");
    return url;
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

// A file's text parsed, or its fault kept: unreadable, or no JSON.
std::optional<ContentReader> ParseFile(const ContentTexts& texts, const std::string& text, const std::string& file, ContentFaults& faults) {
    if (auto unreadable = texts.unreadable.find(file); unreadable != texts.unreadable.end()) {
        faults.Add(ContentError(file, "", "cannot be read: " + unreadable->second));
        return std::nullopt;
    }
    return faults.Parse(text, file);
}

// English from the design and the content, then each other language's table and its own pack,
// which must hold as many levels as the English one: a player's level number means the same in
// every language. `roomsRead`: every room of rooms.json was read, so its texts are known.
void ReadLanguages(const ContentTexts& texts, bool board, bool tutorialFirst, bool roomsRead, const ClueTest& canDrawClue,
                   GameContent& c, ContentFaults& faults) {
    StringTable& english = c.strings[std::string(kEnglish)];
    for (const EnglishText& t : EnglishTexts()) english[std::string(t.key)] = t.text;
    english[std::string(kPlayKey)] = c.board.playControl.label;
    english[std::string(kTutorialCaptionKey)] = c.tutorial.caption;
    if (roomsRead)
        for (const RoomContent& room : c.rooms.rooms) {
            english[RoomTitleKey(room.roomID)] = room.title;
            for (const RoomPartContent& part : room.parts) english[RoomPartKey(room.roomID, part.index)] = part.name;
        }
    for (const auto& [code, language] : texts.languages) {
        if (const auto strings = ParseFile(texts, language.strings, language.stringsFile, faults)) {
            c.strings[code] = ReadStringTable(*strings, english, faults);
            // A room that could not be read leaves its texts unknown; they are not reported as
            // unknown keys besides the room's own fault.
            if (!roomsRead) strings->MarkFailed();
            faults.Finish(*strings);
        }
        const bool packed = language.levels || texts.unreadable.count(language.levelsFile);
        if (!packed || !board) continue;
        const auto levels = ParseFile(texts, language.levels.value_or(""), language.levelsFile, faults);
        if (!levels) continue;
        LevelChecks checks;
        checks.firstLevelNumber = FirstWordLevelNumber(tutorialFirst);
        checks.canDrawClue = canDrawClue;
        LevelList pack = ReadLevelList(*levels, c.board, checks, faults);
        faults.Finish(*levels);
        if (!c.levels.levels.empty() && !pack.levels.empty() && pack.levels.size() != c.levels.levels.size())
            faults.Add(levels->Field("levels").Fault("lists " + std::to_string(pack.levels.size()) + " levels where " + texts.levelsFile +
                                                     " lists " + std::to_string(c.levels.levels.size()) +
                                                     ": a level number must mean the same in every language"));
        c.languageLevels[code] = std::move(pack);
    }
}

}  // namespace

GameContent GameContent::Load(const ContentTexts& texts, const ClueTest& canDrawClue) {
    GameContent c;
    ContentFaults faults;
    // Each file is read as far as it goes, each part of it on its own; a check that needs another
    // part is left out when that part failed, rather than reported against a default.
    auto parse = [&](const std::string& text, const std::string& file) { return ParseFile(texts, text, file, faults); };
    const auto tuning = parse(texts.tuning, texts.tuningFile);
    const auto levels = parse(texts.levels, texts.levelsFile);
    const auto tutorial = parse(texts.tutorial, texts.tutorialFile);
    const auto rooms = parse(texts.rooms, texts.roomsFile);
    const auto game = parse(texts.game, texts.gameFile);

    bool board = false, currency = false;
    if (tuning) {
        board = faults.Recover(*tuning, "board", [&](const ContentReader& r) { c.board = ParseBoardContent(r); });
        currency = faults.Recover(*tuning, "currency", [&](const ContentReader& r) { c.currency = ParseCurrencyContent(r); });
        faults.Recover(*tuning, "economy", [&](const ContentReader& r) { c.economy = ReadEconomy(r); });
        faults.Recover(*tuning, "level", [&](const ContentReader& r) { c.levelScene = ReadLevelScene(r); });
        faults.Recover(*tuning, "hint", [&](const ContentReader& r) { c.hint = ReadHint(r); });
        faults.Recover(*tuning, "room", [&](const ContentReader& r) { c.room = ParseRoomTuning(r); });
    }
    // Faults name a level by the number the player sees, which starts after the tutorial's.
    bool tutorialFirst = c.scenes.tutorialLevelAvailable;
    try {
        if (game) tutorialFirst = game->Field("scenes").Field("tutorialLevelAvailable").Bool();
    } catch (const ContentError&) {
        // reported where the scenes are read
    }
    if (levels && board) {
        LevelChecks checks;
        checks.firstLevelNumber = FirstWordLevelNumber(tutorialFirst);
        checks.canDrawClue = canDrawClue;
        c.levels = ReadLevelList(*levels, c.board, checks, faults);
        faults.Finish(*levels);
    }
    // No level read means no play area either.
    if (tutorial && board && !c.levels.levels.empty()) {
        c.tutorial = ReadTutorialContent(*tutorial, c.board, c.levels.playArea, faults);
        faults.Finish(*tutorial);
    }
    bool roomsRead = false;
    if (rooms) {
        const std::size_t before = faults.size();
        c.rooms = ReadRoomList(*rooms, faults);
        roomsRead = faults.size() == before;
        faults.Finish(*rooms);
    }

    if (game) {
        faults.Recover(*game, "scenes",
                       [&](const ContentReader& r) { c.scenes = ReadScenes(r, c.levels.levels.size(), c.rooms.rooms.size()); });
        const bool audio = faults.Recover(*game, "audio", [&](const ContentReader& r) { c.audio = ReadAudio(r); });
        faults.Recover(*game, "loadingScreen", [&](const ContentReader& r) { c.loadingScreen = ReadPanel(r); });
        faults.Recover(*game, "settingsScreen", [&](const ContentReader& r) { c.settingsScreen = ReadPanel(r); });
        faults.Recover(*game, "analytics", [&](const ContentReader& r) {
            c.analyticsDebug = r.Field("debugEnabled").Bool();
            c.analyticsCollector = ReadCollectorUrl(r);
        });
        if (audio && currency && !c.audio.sounds.count(c.currency.coins.coinArriveSound))
            faults.Add(tuning->Field("currency").Field("coins").Field("coinArriveSound").Fault("names no sound of game.json audio.sounds"));
        faults.Finish(*game);
    }
    ReadLanguages(texts, board, tutorialFirst, roomsRead, canDrawClue, c, faults);
    if (tuning) faults.Finish(*tuning);
    faults.ThrowIfAny();
    return c;
}

}  // namespace game
