#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/FilePrefsBackend.h"
#include "game/content/ContentBake.h"
#include "support/GameHarness.h"

namespace {

const std::string& ShippedImage() {
    static const std::string image = game::BakeContent(testing_support::ShippedContent());
    return image;
}

std::string U32(uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// A header that matches `body`, so the damage reaches the field reader past the checksum: an image
// of a field list other than this game's, or a body damaged before it was sealed.
std::string Sealed(const std::string& body) {
    return "LLCB" + U32(game::kContentBakeVersion) + U32(static_cast<uint32_t>(body.size())) +
           U32(engine::FilePrefsBackend::Crc32(body)) + body;
}

std::string Body() { return ShippedImage().substr(16); }

// The shipped content cut to three levels and two rooms: every kind of field, small enough to cut
// anywhere.
std::string SmallBody() {
    auto texts = testing_support::ShippedTexts();
    auto levels = nlohmann::json::parse(texts.levels);
    levels["levels"].erase(levels["levels"].begin() + 3, levels["levels"].end());
    texts.levels = levels.dump();
    auto rooms = nlohmann::json::parse(texts.rooms);
    rooms["rooms"].erase(rooms["rooms"].begin() + 2, rooms["rooms"].end());
    texts.rooms = rooms.dump();
    return game::BakeContent(game::GameContent::Load(texts)).substr(16);
}

TEST(ContentBake, ShippedContentComesBackWhole) {
    const game::GameContent shipped = testing_support::ShippedContent();
    game::GameContent back;
    std::string fault;
    ASSERT_TRUE(game::UnbakeContent(game::BakeContent(shipped), back, fault)) << fault;
    EXPECT_EQ(back, shipped);
}

TEST(ContentBake, DamagedImagesAreRefusedWithTheirFault) {
    const std::string image = ShippedImage();
    const std::size_t size = image.size();
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"empty", [] { return std::string(); }, "is empty"},
        {"cut inside the header", [&] { return image.substr(0, 10); }, "too short for its header (10 bytes)"},
        {"header alone", [&] { return image.substr(0, 16); }, "is cut short: 0 of its"},
        {"cut in the middle", [&] { return image.substr(0, size / 2); }, "is cut short"},
        {"one byte short", [&] { return image.substr(0, size - 1); }, "is cut short"},
        {"a byte too many", [&] { return image + 'x'; }, "has 1 bytes past the end"},
        {"a flipped byte of the data", [&] { auto b = image; b[size / 3] ^= 0x10; return b; }, "checksum does not match"},
        {"a flipped byte of the last field", [&] { auto b = image; b[size - 1] ^= 0x01; return b; }, "checksum does not match"},
        {"not an image at all", [] { return std::string("{\"scenes\": {\"firstLevelIndex\": 2}}"); }, "is not baked content"},
        {"another format", [&] { auto b = image; b.replace(4, 4, U32(game::kContentBakeVersion + 1)); return b; },
         "this game reads format"},
        // Past the checksum: the reader itself must stop at the end of its bytes.
        {"sealed data cut after the scenes", [] { return Sealed(Body().substr(0, 21)); }, "is damaged: its data ends inside a field"},
        {"sealed data cut inside a text", [] { return Sealed(Body().substr(0, 36)); }, "is damaged:"},
        {"sealed data cut near its end", [] { auto b = Body(); return Sealed(b.substr(0, b.size() - 3)); }, "is damaged:"},
        {"sealed data with a byte left over", [] { return Sealed(Body() + 'x'); }, "1 bytes are left after its last field"},
        {"sealed flag of 7", [] { auto b = Body(); b[0] = 7; return Sealed(b); }, "a flag holds neither 0 nor 1"},
        // Scenes (a flag and five integers), the sound sources, then the music's name: its length.
        {"sealed text longer than the data", [] { auto b = Body(); b.replace(25, 8, std::string(8, '\x7f')); return Sealed(b); },
         "a list's length runs past the end"},
    };
    for (const Case& c : cases) {
        game::GameContent out;
        out.hint.pointerDuration = 123;
        std::string fault;
        EXPECT_FALSE(game::UnbakeContent(c.bytes(), out, fault)) << c.name;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;
        EXPECT_EQ(out.hint.pointerDuration, 123) << c.name << ": a refused image changed the content";
    }
}

// Every cut of the sealed data is refused, wherever it falls: no field reads past the end.
TEST(ContentBake, EveryCutOfTheDataIsRefused) {
    const std::string body = SmallBody();
    for (std::size_t cut = 0; cut < body.size(); cut += 3) {
        game::GameContent out;
        std::string fault;
        EXPECT_FALSE(game::UnbakeContent(Sealed(body.substr(0, cut)), out, fault)) << "cut at " << cut;
        EXPECT_EQ(fault.rfind("is damaged: ", 0), 0u) << "cut at " << cut << ": " << fault;
    }
}

}  // namespace

namespace {

// A page in one language reads that language's pack alone, and every language's texts.
TEST(ContentBake, APagesImageHoldsItsLanguagesPackAndEveryLanguagesTexts) {
    game::GameContent content = testing_support::ShippedContent();
    content.strings["fr"] = {{"level", "Niveau {0}"}};
    game::LevelList german = content.levels;
    german.levels.resize(1);
    german.levels[0].words[0].word = "BÄR";
    content.languageLevels["de"] = german;
    for (const char* language : {"de", "fr"}) {
        SCOPED_TRACE(language);
        game::GameContent page;
        std::string fault;
        ASSERT_TRUE(game::UnbakeContent(game::BakeContent(content, language), page, fault)) << fault;
        EXPECT_EQ(page.levelsLanguage, language);
        EXPECT_TRUE(page.languageLevels.empty());
        EXPECT_EQ(page.strings, content.strings);
        // French has no pack of its own: the English one.
        EXPECT_EQ(page.levels, std::string(language) == "de" ? german : content.levels);
        EXPECT_EQ(&page.LevelsOf(language), &page.levels);
    }
}

}  // namespace
