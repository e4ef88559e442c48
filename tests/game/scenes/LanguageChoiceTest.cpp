// The player's language: the settings row cycles it and writes the settings screen in it at once;
// the level in play keeps its words and the next one comes in the new language, with the
// language's own pack where it has one (else the English one); the choice survives a restart,
// and progress is the same in every language.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <memory>
#include <string>

#include "engine/render/TextLabel.h"
#include "engine/ui/AnimatedPanel.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/board/ShuffleManager.h"
#include "game/board/BoardText.h"
#include "game/content/LanguageChoice.h"
#include "game/content/Languages.h"
#include "game/level/GameLevelManager.h"
#include "support/BoardTestHelpers.h"
#include "support/GameHarness.h"
#include "support/LanguageTexts.h"

using testing_support::GameHarness;

namespace {

constexpr int kLevel = 3;  // the word level the game opens on, from 0

// The shipped content with its strings tables, and a German pack of its own: the English one with
// the first word of the level after kLevel spelt BÄR (of as many letters as the one it replaces).
game::GameContent ContentWithAGermanPack(std::string& germanWord) {
    game::ContentTexts texts = testing_support::ShippedTextsWithLanguages();
    nlohmann::json level = nlohmann::json::parse(texts.levels)["levels"][kLevel + 1];
    const std::size_t letters = level["words"][0]["word"].get<std::string>().size();
    germanWord = "BÄ" + std::string(letters - 2, 'R');
    level["words"][0]["word"] = germanWord;
    testing_support::GivePack(texts, "de", kLevel + 1, level);
    return game::GameContent::Load(texts);
}

std::string Text(GameHarness& h, const char* object) { return h.engine->Find(object)->GetComponent<engine::TextLabel>()->text; }

// A label of that name under `root`, shown or not (other panels have a "Title" of their own).
std::string LabelIn(const engine::GameObject& root, const char* name) {
    std::vector<engine::TextLabel*> labels;
    root.GetComponentsInChildren(labels, true);
    for (auto* label : labels)
        if (label->gameObject().name() == name) return label->text;
    return "";
}
std::string SettingsTitle() { return LabelIn(game::GameSettingsManager::Instance->settingsScreen->gameObject(), "Title"); }

void TapLanguageRow(GameHarness& h) {
    testing_support::QueueUiTap(*h.engine, *h.engine->Find("LanguageRow"));
    h.Frames(1);
}

std::string FirstWord() {
    auto* board = game::ShuffleManager::instance.get();
    return board && !board->words.empty() ? game::ToUtf8(board->words[0]) : "";
}

TEST(LanguageChoice, TheSettingsSpeakTheNewLanguageAtOnceAndTheNextLevelDoes) {
    std::string germanWord;
    const game::GameContent content = ContentWithAGermanPack(germanWord);
    engine::PrefsValues stored = testing_support::StoredAtWordLevel(content, kLevel);
    stored["Cash"] = 17;
    auto first = std::make_unique<GameHarness>(content, stored);
    GameHarness& h = *first;
    h.Boot();
    h.FramesUntilLoaded();
    ASSERT_EQ(Text(h, "LevelText"), "Level 4");
    const std::string englishWord = FirstWord();
    game::GameSettingsManager::Instance->settingsScreen->Show(/*immediate=*/true);
    h.Frames(1);
    ASSERT_EQ(Text(h, "LanguageState"), "English");

    TapLanguageRow(h);
    EXPECT_EQ(h.prefs().GetInt("LANGUAGE"), 1);
    EXPECT_EQ(Text(h, "LanguageState"), "Français");
    EXPECT_EQ(SettingsTitle(), "Réglages");
    EXPECT_EQ(Text(h, "MusicLabel"), "Musique");
    EXPECT_EQ(Text(h, "MusicState"), "Oui");
    EXPECT_EQ(LabelIn(*h.engine->Find("HintCanvas"), "Why"), "Pas assez d’argent");
    // The level in play keeps its words.
    EXPECT_EQ(Text(h, "LevelText"), "Level 4");
    EXPECT_EQ(FirstWord(), englishWord);

    game::GameSettingsManager::Instance->settingsScreen->Hide(/*immediate=*/true);
    h.levels().LoadNextLevel();
    h.FramesUntilLoaded();
    // French has no pack of its own yet: the English pack's next level, in French words.
    EXPECT_EQ(Text(h, "LevelText"), "Niveau 5");
    EXPECT_EQ(Text(h, "PlayLabel"), "Touchez pour jouer");
    const std::string englishNext = FirstWord();
    EXPECT_NE(englishNext, germanWord);

    // A restart keeps the choice, and the progress is the one progress.
    h.prefs().Save();
    const engine::PrefsValues saved = h.backend->Stored();
    first.reset();
    GameHarness again(content, saved);
    again.Boot();
    again.FramesUntilLoaded();
    EXPECT_EQ(Text(again, "LevelText"), "Niveau 5");
    EXPECT_EQ(SettingsTitle(), "Réglages");
    EXPECT_EQ(again.prefs().GetInt("Cash"), 17);
    EXPECT_EQ(FirstWord(), englishNext);

    // German has its own pack: the same level number, from it, at the next load.
    game::GameSettingsManager::Instance->settingsScreen->Show(/*immediate=*/true);
    again.Frames(1);
    TapLanguageRow(again);
    EXPECT_EQ(Text(again, "LanguageState"), "Deutsch");
    EXPECT_EQ(FirstWord(), englishNext);
    game::GameSettingsManager::Instance->settingsScreen->Hide(/*immediate=*/true);
    again.levels().ReloadCurrentScene();
    again.FramesUntilLoaded();
    EXPECT_EQ(Text(again, "LevelText"), "Level 5");
    EXPECT_EQ(FirstWord(), germanWord);
}

TEST(LanguageChoice, AFirstStartTakesTheDevicesLanguageAndLaterOnesKeepTheChoice) {
    engine::PrefsValues none;
    GameHarness fresh(testing_support::ShippedContent(), none);
    EXPECT_EQ(game::SettleLanguage(fresh.prefs(), {"es-MX", "fr"}), "es");
    EXPECT_EQ(fresh.prefs().GetInt("LANGUAGE"), 3);
    // The player picked Italian; the device says German.
    game::StoreLanguage(fresh.prefs(), "it");
    EXPECT_EQ(game::SettleLanguage(fresh.prefs(), {"de-DE"}), "it");
    // A number that names no language (a save from a later build) plays English and is kept.
    GameHarness later(testing_support::ShippedContent(), {{"LANGUAGE", 40}});
    EXPECT_EQ(game::SettleLanguage(later.prefs(), {"de-DE"}), "en");
    EXPECT_EQ(later.prefs().GetInt("LANGUAGE"), 40);
}

}  // namespace
