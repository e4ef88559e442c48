// A word level in French and one in German, drawn by the snapshot renderer against the committed
// references: the level's own words from a pack of the language (one level of it given here, the
// rest the English pack's), the counter, the theme and the play control in the language's words,
// and the German cards with their umlauts; and a room in French, its title and the names on its
// tags in French, the longest of them on a tag wide enough.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "app/render/ScreenFit.h"
#include "app/render/SnapshotRenderer.h"
#include "engine/ui/Button.h"
#include "game/board/BoardText.h"
#include "game/board/ShuffleManager.h"
#include "support/BoardTestHelpers.h"
#include "support/GameHarness.h"
#include "support/LanguageTexts.h"

namespace {

using nlohmann::json;

struct Shown {
    const char* language;
    int32_t stored;  // its place in the store
    std::size_t level;
    json words;
    const char* theme;
};

// Three rows, in the places of a shipped level of the same lengths.
const Shown kFrench{"fr", 1, 32,
                    json::array({{{"word", "LIT"}, {"clue", "🛏️"}, {"layout", "row"}, {"at", {1, 2}}},
                                 {{"word", "LUNE"}, {"clue", "🌙"}, {"layout", "row"}, {"at", {1, 4}}},
                                 {{"word", "CHAT"}, {"clue", "🐈"}, {"layout", "row"}, {"at", {2, 6}}}}),
                    "À la maison"};
const Shown kGerman{"de", 2, 14,
                    json::array({{{"word", "BÄR"}, {"clue", "🐻"}, {"layout", "row"}, {"at", {3, 2}}},
                                 {{"word", "LÖWE"}, {"clue", "🦁"}, {"layout", "row"}, {"at", {1, 4}}},
                                 {{"word", "TÜTE"}, {"clue", "🛍️"}, {"layout", "row"}, {"at", {0, 6}}}}),
                    "Bunt gemischt"};

class LanguageScreensTest : public testing::Test {
protected:
    void Open(const Shown& shown) {
        game::ContentTexts texts = testing_support::ShippedTextsWithLanguages();
        testing_support::GivePack(texts, shown.language, shown.level, {{"words", shown.words}, {"theme", shown.theme}});
        const game::GameContent content = game::GameContent::Load(texts);
        engine::PrefsValues stored = testing_support::StoredAtWordLevel(content, static_cast<int>(shown.level));
        stored["LANGUAGE"] = shown.stored;
        Boot(content, stored);
    }
    void Boot(const game::GameContent& content, const engine::PrefsValues& stored) {
        std::string reason;
        fonts = app_test::Fonts(reason);
        if (!fonts) GTEST_SKIP() << "fonts are not installed: " << reason;
        renderer = std::make_unique<app::SnapshotRenderer>(540, 960, *fonts);
        ASSERT_TRUE(renderer->Open(reason)) << reason;
        game = std::make_unique<testing_support::GameHarness>(content, stored);
        game->engine->random().Seed(4);
        game->engine->screen() = app::FitScreen(540, 960, {});
        game->Boot();
        game->FramesUntilLoaded();
        game->Frames(30);  // the loading screen fades out
    }
    void Expect(const std::string& name) { app_test::ExpectMatchesReference(renderer->Render(*game->engine), name); }

    std::optional<app::FontFiles> fonts;
    std::unique_ptr<app::SnapshotRenderer> renderer;
    std::unique_ptr<testing_support::GameHarness> game;
};

TEST_F(LanguageScreensTest, AFrenchLevelBeforeItsDeal) {
    Open(kFrench);
    Expect("language-fr-level");
}

TEST_F(LanguageScreensTest, AGermanLevelDealtWithItsUmlauts) {
    Open(kGerman);
    auto* board = game::ShuffleManager::instance.get();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(game::ToUtf8(board->words[0]), "BÄR");
    testing_support::QueueUiTap(*game->engine, *game->engine->Find("PlayButton"));
    game->Frames(90);  // the deal's flights land
    Expect("language-de-level-dealt");
}

// The winter cabin, whose snowman is a "bonhomme de neige", with the mug bought.
TEST_F(LanguageScreensTest, AFrenchRoomWithItsNamesOnTheTags) {
    const game::GameContent content = game::GameContent::Load(testing_support::ShippedTextsWithLanguages());
    constexpr std::size_t kCabin = 16;
    const game::RoomContent& cabin = content.rooms.rooms.at(kCabin);
    ASSERT_EQ(cabin.roomID, "Cabin");
    Boot(content, {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}, {"LANGUAGE", 1}, {"Cash", 40}, {"CURRENT_ROOM0Cabin3", 1}});
    if (IsSkipped()) return;
    game->levels().LoadSpceficLevel(content.scenes.firstRoomIndex + static_cast<int>(kCabin));
    game->FramesUntilLoaded();
    game->Frames(30);
    Expect("language-fr-room");
}

}  // namespace

namespace {

// What the page's text face is cut to: every letter beyond ASCII in the texts, a pack's own among
// them as soon as the pack ships, and no emoji (the browser's colour face draws those).
TEST(TextLetters, TheFaceCarriesTheLettersOfEveryTextAndPackAndNoEmoji) {
    namespace fs = std::filesystem;
    const fs::path dir = app_test::ScratchDir("text-letters") / "content";
    fs::copy(fs::path(LETTERLOFT_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
    auto letters = [&] {
        std::string out;
        const fs::path file = dir.parent_path() / "letters.txt";
        EXPECT_EQ(app_test::Run(std::string(LETTERLOFT_GAME_EXE) + " --text-letters " + dir.string() + " " + file.string(), out), 0) << out;
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string shipped = letters();
    // The strings' (é, ß, ’), the settings row's Español (ñ), the packs' cards (Ä, Ñ).
    for (const char* letter : {"é", "ñ", "ß", "ç", "ê", "’", "Ä", "Ö", "Ü", "Ñ"})
        EXPECT_NE(shipped.find(letter), std::string::npos) << letter << " in " << shipped;
    for (unsigned char c : shipped) EXPECT_TRUE(c >= 0x80 || c == '\n') << "ASCII is in the face anyway: " << shipped;
    EXPECT_EQ(shipped.find("🪙"), std::string::npos);
    EXPECT_EQ(shipped.find("Œ"), std::string::npos);

    // A pack's theme with a letter nothing else writes: the face grows by it.
    json pack = json::parse(testing_support::ReadContentFile("lang/fr/levels.json"));
    pack["levels"][0]["theme"] = "Œuvres d’art";
    std::ofstream((dir / "lang/fr/levels.json").string()) << pack.dump();
    EXPECT_NE(letters().find("Œ"), std::string::npos);
}

}  // namespace
