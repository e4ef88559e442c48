// Feeds arbitrary bytes to the content loader: whatever a designer (or a broken editor) puts in the
// five files, loading ends in the content or in one readable ContentError, never in a crash.
//
// The input holds the five texts in the order game, tuning, levels, rooms, tutorial, split at the
// first four NUL bytes (raw NUL is never valid JSON, so a split never hides a case); missing parts
// are empty.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "game/content/ContentError.h"
#include "game/content/GameContent.h"

namespace {

void Expect(bool holds, const char* what, const std::string& message) {
    if (holds) return;
    std::fprintf(stderr, "content fuzz: %s: %s\n", what, message.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    game::ContentTexts texts;
    for (std::string* text : {&texts.game, &texts.tuning, &texts.levels, &texts.rooms, &texts.tutorial}) {
        const std::size_t cut = text == &texts.tutorial ? std::string_view::npos : rest.find('\0');
        *text = std::string(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    try {
        game::GameContent::Load(texts);
    } catch (const game::ContentError& e) {
        const std::string& file = e.file();
        Expect(file == texts.gameFile || file == texts.tuningFile || file == texts.levelsFile || file == texts.roomsFile ||
                   file == texts.tutorialFile,
               "names no content file", e.what());
        Expect(!e.problem().empty(), "says nothing", e.what());
        // The message is printed as a C string: it must arrive whole.
        const std::string whole = file + ": " + (e.field().empty() ? "" : e.field() + ": ") + e.problem();
        Expect(std::strlen(e.what()) == whole.size(), "the message is cut short", e.what());
    }
    return 0;
}
