// What every front-end does before its first frame: read the content, open the save file, and
// install the game into a fresh engine.
#pragma once

#include <filesystem>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/StartAt.h"
#include "engine/Engine.h"
#include "game/content/GameContent.h"
#include "game/scenes/GameAssets.h"

namespace app {

struct LaunchOptions {
    std::filesystem::path contentDir;
    std::filesystem::path saveDir;  // empty: the per-user data folder
    int systemMemoryMB = 4096;
    // The shuffle's random source; from the clock when not given.
    std::optional<uint64_t> seed;
    // The toolkit's sandbox scene alone, instead of the game: no save file or analytics is opened.
    bool sandbox = false;
    // A designer's visit to one level or room, on a save made for it in the folder "start-at"
    // under the save folder; the player's own save is left alone.
    std::optional<StartAt> startAt;
    // The device's languages, most preferred first: a first start plays in the first of them the
    // game speaks (else English); after that the stored choice stands.
    std::vector<std::string> deviceLanguages;
    // What the analytics lines name as their platform: "desktop" or "headless".
    std::string platform = "desktop";
};

struct LaunchedGame {
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<game::GameAssets> assets;
    std::filesystem::path saveFile;  // empty for the sandbox, which keeps nothing
};

// The exit status of a run whose progress could not be saved (bad content gives 2).
inline constexpr int kExitNotSaved = 3;

// A time for the log in seconds, to the hundredth and without trailing zeros: "10", "2.5", "3.02".
std::string SecondsText(double seconds);

// The last words of a run, after the engine's closing save: `ran` (what the run did), then where
// progress went ("progress saved to ..."), or, as an error, that it could not be saved there.
// Returns the run's exit status: 0, or kExitNotSaved.
int EndRun(const LaunchedGame& game, const std::string& ran);

// The folder with game.json: the option, else next to the program, else the source tree's.
std::filesystem::path FindContentDir(const std::string& option, const char* argv0);

// Every content file of `dir`, read and checked as a start-up would; on faults prints them all
// (file, place and field) and returns nothing. With `canDrawClue`, clues are held to it.
std::optional<game::GameContent> ReadContent(const std::filesystem::path& dir, const game::ClueTest& canDrawClue = {});

// `letterloft --check-content DIR`: prints "content OK" and returns 0, or the faults and 2. Clues
// are held to the emoji font found as a window finds it (`fontDir` first); where none is found it
// says so and checks the rest.
int CheckContent(const std::filesystem::path& dir, const std::string& fontDir = {});

// `letterloft --bake-content DIR FILE`: checks DIR as CheckContent does (same messages, 2 on a
// fault), then writes its baked image to FILE, which is replaced whole or not at all.
// With `language`, the image is the page's in that language (its pack alone, every language's texts).
int BakeContentFile(const std::filesystem::path& dir, const std::filesystem::path& file, const std::string& fontDir = {},
                    const std::string& language = "en");

// `letterloft --text-letters DIR FILE`: writes to FILE, as UTF-8, every letter beyond ASCII that
// the content's texts hold (strings, words, themes, rooms, the languages' own names), each once:
// what the page's text face must carry. Returns 0, 2 on bad content, 1 when FILE cannot be written.
int WriteTextLetters(const std::filesystem::path& dir, const std::filesystem::path& file);

// On bad content prints one message naming the file and the field and returns nothing; so it does
// for a start-at level or room the content does not have, or a start-at save it cannot write.
std::optional<LaunchedGame> LaunchGame(const LaunchOptions& options);

}  // namespace app
