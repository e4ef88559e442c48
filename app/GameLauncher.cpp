/*
 * Turns a content folder into checked content, and that content into a baked image, a list of
 * letters or an engine with the game installed. ReadContent is the common path: it gathers the
 * texts, hands them to GameContent::Load and turns a thrown fault into printed lines and an empty
 * result. The check and the bake add the emoji font's test to it; the letter list and the launch
 * go without. LaunchGame then settles the save folder before it opens preferences and analytics in
 * it, and EndRun later reads the same LaunchedGame to tell how the saving went.
 */
#include "app/GameLauncher.h"

#include "app/ContentCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>

#include "engine/analytics/FileAnalytics.h"
#include "engine/base/Log.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "engine/prefs/FileWrites.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SaveFolder.h"
#include "game/board/BoardText.h"
#include "game/content/ContentBake.h"
#include "game/content/ContentError.h"
#include "game/content/GameContent.h"
#include "game/content/LanguageChoice.h"
#include "game/content/Languages.h"
#include "game/sandbox/SandboxScene.h"
#include "game/scenes/GameSetup.h"

namespace app {
namespace {

// Writes beside the file and renames over it, so a page build never picks up half an image.
bool WriteWhole(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary file lies in the target's own folder because a rename cannot cross file
    // systems; the process id keeps two runs writing the same file apart.
    const std::string temporary = file.string() + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    int error = 0;
    // Synced before the rename, so that after a crash the final name does not stand for bytes that
    // never reached the disk.
    bool ok = engine::WriteAll(fd, bytes, error) && engine::SyncFile(fd, error);
    // The close stands first in the condition so that it runs even after a failed write; the other
    // way round the descriptor would stay open.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace

std::filesystem::path FindContentDir(const std::string& option, const char* argv0) {
    namespace fs = std::filesystem;
    if (!option.empty()) return option;
    std::error_code ec;
    // Linux's link to the running program, with symbolic links resolved; argv0, taken against the
    // current folder, serves only when that fails.
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    if (!exe.empty()) {
        // Two steps up from the program: /usr/bin/letterloft looks in
        // /usr/share/letterloft/content. The folder counts only if game.json is in it.
        fs::path installed = exe.parent_path().parent_path() / "share" / "letterloft" / "content";
        if (fs::exists(installed / "game.json", ec)) return installed;
    }
    return LETTERLOFT_CONTENT_DIR;
}

std::optional<game::GameContent> ReadContent(const std::filesystem::path& dir, const game::ClueTest& canDrawClue) {
    game::ContentTexts texts;
    const std::tuple<std::string*, std::string*, const char*> files[] = {
        {&texts.game, &texts.gameFile, "game.json"},          {&texts.tuning, &texts.tuningFile, "tuning.json"},
        {&texts.levels, &texts.levelsFile, "levels.json"},    {&texts.rooms, &texts.roomsFile, "rooms.json"},
        {&texts.tutorial, &texts.tutorialFile, "tutorial.json"}};
    // An unreadable file does not end the loop: its reason is kept under its path, so one run can
    // gather the trouble of several files.
    for (auto [text, file, name] : files) {
        const auto path = dir / name;
        *file = path.string();
        std::string why;
        auto read = ReadContentFile(path, why);
        if (read)
            *text = std::move(*read);
        else
            texts.unreadable[*file] = why;
    }
    // Each other language has a strings table; its own level pack is optional (without one it plays
    // the English pack).
    for (const game::Language& language : game::Languages()) {
        // English has no folder under lang here: its pack is the levels.json read above.
        if (language.code == game::kEnglish) continue;
        const auto folder = dir / "lang" / std::string(language.code);
        auto& own = texts.languages[std::string(language.code)];
        own.stringsFile = (folder / "strings.json").string();
        own.levelsFile = (folder / "levels.json").string();
        std::string why;
        if (auto read = ReadContentFile(own.stringsFile, why))
            own.strings = std::move(*read);
        else
            texts.unreadable[own.stringsFile] = why;
        std::error_code absent;
        // Asked first, so that a missing pack is not entered as unreadable; one that exists but
        // cannot be read is.
        if (!std::filesystem::exists(own.levelsFile, absent)) continue;
        if (auto read = ReadContentFile(own.levelsFile, why))
            own.levels = std::move(*read);
        else
            texts.unreadable[own.levelsFile] = why;
    }
    try {
        return game::GameContent::Load(texts, canDrawClue);
    } catch (const game::ContentError& e) {
        // Caught by reference, so PrintFaults can still find the whole list behind the base type.
        PrintFaults(e);
        return std::nullopt;
    }
}

namespace {

// The content with its clues held to the emoji font, where one is found.
std::optional<game::GameContent> ReadCheckedContent(const std::filesystem::path& dir, const std::string& fontDir) {
    std::string error;
    const auto clues = OpenClueTest(fontDir, error);
    if (!clues) std::fprintf(stderr, "letterloft: clues not checked against the emoji font: %s\n", error.c_str());
    // Without a font an empty test goes in, the same as ReadContent's default, and the missing
    // font alone does not fail the check.
    return ReadContent(dir, clues ? *clues : game::ClueTest());
}

}  // namespace

int CheckContent(const std::filesystem::path& dir, const std::string& fontDir) {
    if (!ReadCheckedContent(dir, fontDir)) return 2;
    std::printf("content OK\n");
    return 0;
}

int BakeContentFile(const std::filesystem::path& dir, const std::filesystem::path& file, const std::string& fontDir,
                    const std::string& language) {
    // Judged before the content is read, so a mistyped language is answered at once and no file is
    // written.
    if (!game::FindLanguage(language)) {
        std::fprintf(stderr, "letterloft: --bake-language: %s is none of the game's languages\n", language.c_str());
        return 2;
    }
    auto content = ReadCheckedContent(dir, fontDir);
    if (!content) return 2;
    const std::string image = game::BakeContent(*content, language);
    if (!WriteWhole(file, image)) {
        std::fprintf(stderr, "letterloft: cannot write %s: %s\n", file.string().c_str(), std::strerror(errno));
        return 1;
    }
    std::printf("content baked: %s (%zu bytes)\n", file.string().c_str(), image.size());
    return 0;
}

int WriteTextLetters(const std::filesystem::path& dir, const std::filesystem::path& file) {
    const auto content = ReadContent(dir);
    if (!content) return 2;
    // A set keeps each letter once and in code order, so the same content gives the same bytes
    // whatever order the texts are visited in.
    std::set<char16_t> letters;
    auto add = [&](const std::string& text) {
        // ASCII ends at 0x7F: a letter of code 0xE9 is kept, one of 0x65 is left out.
        for (char16_t c : game::BoardLetters(text))
            if (c >= 0x80) letters.insert(c);
    };
    for (const auto& [language, table] : content->strings)
        for (const auto& [key, text] : table) add(text);
    for (const game::Language& language : game::Languages()) add(std::string(language.name));  // the settings row's
    auto addPack = [&](const game::LevelList& pack) {
        for (const game::WordLevel& level : pack.levels) {
            add(level.theme);
            for (const game::WordSlot& slot : level.words) add(slot.word);
        }
    };
    // The main pack and the other languages' packs are held apart, so both have to be walked.
    addPack(content->levels);
    for (const auto& [language, pack] : content->languageLevels) addPack(pack);
    for (const game::RoomContent& room : content->rooms.rooms) {
        add(room.title);
        for (const game::RoomPartContent& part : room.parts) add(part.name);
    }
    // Goes over pointers to the two word lists, which spares copying them into the braces.
    for (const auto* words : {&content->tutorial.levelOne, &content->tutorial.levelTwo})
        for (const game::TutorialWordContent& word : *words) add(word.word);
    const std::u16string all(letters.begin(), letters.end());
    if (!WriteWhole(file, game::ToUtf8(all) + "\n")) {
        std::fprintf(stderr, "letterloft: cannot write %s: %s\n", file.string().c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    std::string s = text;
    // The point stops the search for zeros, so those of the whole part stay: 10 goes "10.00",
    // "10.", "10", and 2.5 goes "2.50", "2.5".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

int EndRun(const LaunchedGame& game, const std::string& ran) {
    // An empty path is the sandbox's mark, left so by LaunchGame; it is tested before the
    // preferences are asked about unsaved changes.
    if (game.saveFile.empty()) {
        engine::Log::Info(ran + "; nothing saved (the sandbox keeps no progress)");
        return 0;
    }
    // A failed save stays pending, so what is still unsaved after the closing save is lost.
    if (game.engine->prefs().HasUnsavedChanges()) {
        engine::Log::Error(ran + "; progress could not be saved to " + game.saveFile.string());
        return kExitNotSaved;
    }
    engine::Log::Info(ran + "; progress saved to " + game.saveFile.string());
    return 0;
}

std::optional<LaunchedGame> LaunchGame(const LaunchOptions& options) {
    // Read before an engine exists, so bad content ends the launch with no save folder touched.
    auto content = ReadContent(options.contentDir);
    if (!content) return std::nullopt;

    LaunchedGame launched;
    launched.engine = std::make_unique<engine::Engine>();
    launched.engine->device().systemMemorySize = options.systemMemoryMB;
    launched.engine->random().Seed(options.seed ? *options.seed
                                                : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Leaves before the save options are looked at, so startAt and saveDir have no effect on a
    // sandbox run and saveFile stays empty for EndRun.
    if (options.sandbox) {
        // The engine's own in-memory preferences and analytics: the sandbox keeps nothing.
        launched.assets = game::InstallSandbox(*launched.engine, std::move(*content));
        return launched;
    }
    auto saveDir = options.saveDir.empty() ? engine::DefaultSaveFolder() : options.saveDir;
    if (options.startAt) {
        std::string error;
        std::optional<std::filesystem::path> folder;
        // The save's values are worked out first: a level or room that does not exist fails here,
        // before MakeStartAtFolder removes the last visit's folder. Either step's failure leaves
        // `folder` empty and its reason in `error`.
        if (auto values = StartAtSave(*content, *options.startAt, error)) folder = MakeStartAtFolder(saveDir, *values, error);
        if (!folder) {
            std::fprintf(stderr, "letterloft: --start-at: %s\n", error.c_str());
            return std::nullopt;
        }
        // From here on the preferences and the analytics both go to the visit's folder instead of
        // the player's.
        saveDir = *folder;
        engine::Log::Info("start-at save: " + (saveDir / "prefs.dat").string());
    }
    launched.saveFile = saveDir / "prefs.dat";
    // The file-backed preferences must be in place before SettleLanguage, which is given them to
    // work on, and before the game is installed; otherwise both would meet the engine's own
    // in-memory ones.
    launched.engine->SetPrefs(
        std::make_unique<engine::PlayerPrefs>(std::make_unique<engine::FilePrefsBackend>(launched.saveFile)));
    launched.engine->SetAnalytics(engine::MakeFileAnalytics(saveDir / "analytics", options.platform));
    game::SettleLanguage(launched.engine->prefs(), options.deviceLanguages);
    // The content is moved away here, so whatever needs it, such as StartAtSave, has to come
    // earlier.
    launched.assets = game::InstallGame(*launched.engine, std::move(*content));
    return launched;
}

}  // namespace app
