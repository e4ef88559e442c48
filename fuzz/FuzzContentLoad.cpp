// Feeds arbitrary bytes to the content loader as one of its five files, the other four being the
// shipped ones: whatever a designer (or a broken editor) puts in a file, loading ends in the content
// or in readable ContentErrors, never in a crash. Keeping the rest whole lets each input reach
// past game.json into the file it is about, and into the checks that tie the files together.
//
// The first byte of the input picks the file (modulo five: game, tuning, levels, rooms, tutorial);
// the rest is that file's text. The shipped files come from the source tree's content/ folder, the
// levels cut to the pack's first dozen.
// Besides the seeds in fuzz/corpus/content, scripts/fuzz makes one of each shipped file whole from
// content/; those all load the same content, so it keeps every seed (-keep_seed) rather than only
// the first to reach that coverage.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"
#include "game/content/GameContent.h"

namespace {

void Expect(bool holds, const char* what, const std::string& message) {
    if (holds) return;
    std::fprintf(stderr, "content fuzz: %s: %s\n", what, message.c_str());
    std::abort();
}

constexpr std::size_t kShippedLevels = 12;
constexpr std::array<const char*, 5> kFiles = {"game.json", "tuning.json", "levels.json", "rooms.json", "tutorial.json"};

std::array<std::string*, 5> TextsOf(game::ContentTexts& texts) {
    return {&texts.game, &texts.tuning, &texts.levels, &texts.rooms, &texts.tutorial};
}

// The shipped texts, read once.
const game::ContentTexts& Shipped() {
    static const game::ContentTexts shipped = [] {
        game::ContentTexts texts;
        const auto slots = TextsOf(texts);
        for (std::size_t i = 0; i < kFiles.size(); ++i) {
            const std::string path = std::string(LETTERLOFT_FUZZ_CONTENT_DIR) + "/" + kFiles[i];
            std::ifstream in(path, std::ios::binary);
            Expect(static_cast<bool>(in), "cannot read the shipped file", path);
            slots[i]->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // The pack's first levels stand for the rest: a thousand of them would make each input
        // a thousand times slower to load, and every level is read by the same code.
        auto levels = nlohmann::json::parse(texts.levels);
        auto& list = levels.at("levels");
        if (list.size() > kShippedLevels) list.erase(list.begin() + kShippedLevels, list.end());
        texts.levels = levels.dump(1);
        return texts;
    }();
    return shipped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    game::ContentTexts texts = Shipped();
    *TextsOf(texts)[data[0] % kFiles.size()] = std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        game::GameContent::Load(texts);
    } catch (const game::ContentErrors& errors) {
        Expect(std::string(errors.what()) == errors.all().front().what(), "shows another fault than its first", errors.what());
        for (const game::ContentError& e : errors.all()) {
            const std::string& file = e.file();
            Expect(file == texts.gameFile || file == texts.tuningFile || file == texts.levelsFile || file == texts.roomsFile ||
                       file == texts.tutorialFile,
                   "names no content file", e.what());
            Expect(!e.problem().empty(), "says nothing", e.what());
            // The message is printed as a C string: it must arrive whole.
            Expect(std::strlen(e.what()) == e.message().size(), "the message is cut short", e.what());
            Expect(e.message().rfind(file + (e.place().line > 0 ? ":" : ": "), 0) == 0, "does not start with its file", e.what());
        }
    }
    return 0;
}
