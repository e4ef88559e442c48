// The web build stepped in node: `node letterloft_node.js --content-bin FILE --autoplay N [--seed S]
// [--hints]` plays as `letterloft --headless --autoplay N` does and prints the same report lines.
// Proof that the wasm engine, routines and the baked content (`letterloft --bake-content`) behave
// as the native ones.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "Version.h"
#include "app/headless/AutoplayRun.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/ContentBake.h"
#include "game/content/LanguageChoice.h"
#include "game/content/Languages.h"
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
    std::string contentBin;
    const std::string usageLine = "usage: letterloft_node --content-bin FILE [--autoplay N (default: " + std::to_string(levels) +
                                  ")] [--seed S (default: " + std::to_string(seed) + ")] [--hints] [--version]\n";
    bool usage = false;
    for (int i = 1; i < argc && !usage; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--autoplay") && hasValue) levels = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && hasValue) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--content-bin") && hasValue) contentBin = argv[++i];
        else if (!std::strcmp(argv[i], "--hints")) hints = true;
        else if (!std::strcmp(argv[i], "--version")) {
            std::printf("letterloft_node %s\n", LETTERLOFT_VERSION);
            return 0;
        } else if (!std::strcmp(argv[i], "--help")) {
            std::printf("%s", usageLine.c_str());
            return 0;
        } else {
            usage = true;
        }
    }
    if (usage || contentBin.empty()) {
        std::fprintf(stderr, "%s", usageLine.c_str());
        return 2;  // as the native programs' usage errors
    }
    engine::TerminalLogSink terminal(false);
    engine::LogSinkScope sinkScope(terminal);

    const auto image = ReadFile(contentBin);
    if (!image) {
        std::fprintf(stderr, "letterloft: cannot read %s\n", contentBin.c_str());
        return 2;
    }
    game::GameContent content;
    std::string fault;
    if (!game::UnbakeContent(*image, content, fault)) {
        std::fprintf(stderr, "letterloft: bad content: %s %s\n", contentBin.c_str(), fault.c_str());
        return 2;
    }

    auto e = std::make_unique<engine::Engine>();
    e->random().Seed(seed);
    e->SetPrefs(std::make_unique<engine::PlayerPrefs>(std::make_unique<engine::MemoryPrefsBackend>()));
    // A first start settles the language from the locale, as the native run does, so both store alike.
    game::SettleLanguage(e->prefs(), game::LocaleLanguages(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
    auto assets = game::InstallGame(*e, std::move(content));
    e->Boot();
    app::RunAutoplay(*e, levels, hints);
    e->Quit();
    return 0;
}
