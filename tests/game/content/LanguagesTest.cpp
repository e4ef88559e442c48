// Which language a first start plays in: the first of the device's languages that the game speaks,
// by its primary part, else English; on the desktop from the locale variables in the C library's
// order for messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/Languages.h"

namespace {

TEST(Languages, TheDevicesFirstLanguageTheGameSpeaksIsChosen) {
    struct Case {
        std::vector<std::string> preferred;
        const char* chosen;
    };
    const Case cases[] = {
        {{"fr-FR"}, "fr"},
        {{"de_DE.UTF-8"}, "de"},
        {{"es_ES@euro"}, "es"},
        {{"PT-br"}, "pt"},
        {{"it"}, "it"},
        {{"ja-JP", "nl", "de-AT", "fr"}, "de"},  // the first one spoken, not the first one
        {{"en-GB", "fr"}, "en"},
        {{"C.UTF-8"}, "en"},
        {{"POSIX"}, "en"},
        {{"frr-DE"}, "en"},  // North Frisian is not French
        {{""}, "en"},
        {{}, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preferred.empty() ? std::string("nothing") : c.preferred[0]);
        EXPECT_EQ(game::DeviceLanguage(c.preferred), c.chosen);
    }
}

TEST(Languages, TheLocaleVariablesCountInTheOrderOfTheCLibrary) {
    using V = std::vector<std::string>;
    EXPECT_EQ(game::LocaleLanguages("de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"), V{"de_DE.UTF-8"});
    EXPECT_EQ(game::LocaleLanguages("", "fr_FR.UTF-8", "es_ES.UTF-8"), V{"fr_FR.UTF-8"});
    EXPECT_EQ(game::LocaleLanguages(nullptr, nullptr, "es_ES.UTF-8"), V{"es_ES.UTF-8"});
    EXPECT_EQ(game::LocaleLanguages(nullptr, "", nullptr), V{});
}

TEST(Languages, TheSettingsRowCyclesThroughAllSixByTheirOwnNames) {
    std::string code = "en", names;
    for (int i = 0; i < 6; ++i) {
        names += std::string(game::FindLanguage(code)->name) + " ";
        code = game::NextLanguage(code);
    }
    EXPECT_EQ(names, "English Français Deutsch Español Italiano Português ");
    EXPECT_EQ(code, "en");
}

}  // namespace
