// letterloft_economy: writes docs/economy.md from the content, after the content's own checks.
//
//   build/ci/tools/economy/letterloft_economy --content content --out docs/economy.md
#include <cstdio>
#include <fstream>

#include "app/CommandLine.h"
#include "game/content/ContentError.h"
#include "tools/ReadText.h"
#include "tools/economy/EconomyDoc.h"

namespace {

// Fixes the tool name that ReadText puts in front of its message, so main need not report a failed
// read itself.
bool Read(const std::string& path, std::string& text) { return tools::ReadText("letterloft_economy", path, text); }

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine commandLine("letterloft_economy", "Writes the economy's tables (docs/economy.md) from the content.");
    CLI::App& cli = commandLine.options();
    std::string dir = "content", out = "-";
    cli.add_option("--content", dir, "Folder with the game's content files")->capture_default_str();
    cli.add_option("--out", out, "File to write, - for standard output")->capture_default_str();
    // A value here means the run ends now, with that value as the exit code.
    if (const auto stop = commandLine.Parse(argc, argv)) return *stop;

    game::ContentTexts texts;
    texts.gameFile = dir + "/game.json";
    texts.tuningFile = dir + "/tuning.json";
    texts.levelsFile = dir + "/levels.json";
    texts.roomsFile = dir + "/rooms.json";
    texts.tutorialFile = dir + "/tutorial.json";
    // Stops at the first file that cannot be read, so only that one is reported.
    if (!Read(texts.gameFile, texts.game) || !Read(texts.tuningFile, texts.tuning) || !Read(texts.levelsFile, texts.levels) ||
        !Read(texts.roomsFile, texts.rooms) || !Read(texts.tutorialFile, texts.tutorial))
        return 1;
    std::string doc;
    try {
        // The document is built in full before the output is opened, so bad content leaves an
        // existing file as it was. Bad content exits with 2, a failed read or write with 1.
        doc = economy::EconomyDocument(game::GameContent::Load(texts));
    } catch (const game::ContentError& e) {
        std::fprintf(stderr, "letterloft_economy: bad content: %s\n", e.what());
        return 2;
    }
    if (out == "-") {
        std::fputs(doc.c_str(), stdout);
        return 0;
    }
    std::ofstream file(out, std::ios::binary);
    file << doc;
    // Flushing pushes buffered text out, so a late write error shows here. A failed open leaves
    // the stream failed too, so this one check covers both.
    if (!file.flush()) {
        std::fprintf(stderr, "letterloft_economy: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
