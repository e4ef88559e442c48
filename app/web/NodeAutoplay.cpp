// The web build stepped in node: `node letterloft_node.js --autoplay N [--seed S] [--hints]
// [--content DIR]` plays as `letterloft --headless --autoplay N` does and prints the same report
// lines. Proof that the wasm engine, routines and content reader behave as the native ones.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/headless/AutoplayRun.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/ContentError.h"
#include "game/content/GameContent.h"
#include "game/scenes/GameSetup.h"

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string text;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int levels = 3;
    uint64_t seed = 7;
    bool hints = false;
    std::string contentDir = "content";
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--autoplay") && hasValue) levels = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && hasValue) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--content") && hasValue) contentDir = argv[++i];
        else if (!std::strcmp(argv[i], "--hints")) hints = true;
        else {
            std::fprintf(stderr, "usage: letterloft_node [--autoplay N] [--seed S] [--hints] [--content DIR]\n");
            return 1;
        }
    }
    engine::TerminalLogSink terminal(false);
    engine::LogSinkScope sinkScope(terminal);

    game::ContentTexts texts;
    struct File { std::string* text; std::string* name; const char* file; };
    const File files[] = {{&texts.game, &texts.gameFile, "game.json"},       {&texts.tuning, &texts.tuningFile, "tuning.json"},
                          {&texts.levels, &texts.levelsFile, "levels.json"}, {&texts.rooms, &texts.roomsFile, "rooms.json"},
                          {&texts.tutorial, &texts.tutorialFile, "tutorial.json"}};
    for (const File& f : files) {
        const std::string path = contentDir + "/" + f.file;
        auto text = ReadFile(path);
        if (!text) {
            std::fprintf(stderr, "letterloft: cannot read %s\n", path.c_str());
            return 2;
        }
        *f.text = std::move(*text);
        *f.name = path;
    }
    std::optional<game::GameContent> content;
    try {
        content = game::GameContent::Load(texts);
    } catch (const game::ContentError& e) {
        std::fprintf(stderr, "letterloft: bad content: %s\n", e.what());
        return 2;
    }

    auto e = std::make_unique<engine::Engine>();
    e->random().Seed(seed);
    e->SetPrefs(std::make_unique<engine::PlayerPrefs>(std::make_unique<engine::MemoryPrefsBackend>()));
    auto assets = game::InstallGame(*e, std::move(*content));
    e->Boot();
    app::RunAutoplay(*e, levels, hints);
    e->Quit();
    return 0;
}
