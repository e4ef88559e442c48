// The shipped content files with every other language's strings table, as the front-end reads
// them, and a way to give one language a pack of its own.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/content/GameContent.h"
#include "game/content/Languages.h"
#include "support/GameHarness.h"

namespace testing_support {

inline game::ContentTexts ShippedTextsWithLanguages() {
    game::ContentTexts texts = ShippedTexts();
    for (const game::Language& l : game::Languages()) {
        if (l.code == game::kEnglish) continue;
        const std::string folder = "lang/" + std::string(l.code) + "/";
        auto& own = texts.languages[std::string(l.code)];
        own.stringsFile = "content/" + folder + "strings.json";
        own.strings = ReadContentFile(folder + "strings.json");
        own.levelsFile = "content/" + folder + "levels.json";
    }
    return texts;
}

// The English pack with the level at `index` replaced by `level`: a pack for `language` of as many
// levels, so level numbers agree.
inline void GivePack(game::ContentTexts& texts, const std::string& language, std::size_t index, const nlohmann::json& level) {
    nlohmann::json pack = nlohmann::json::parse(texts.levels);
    pack["levels"][index] = level;
    texts.languages.at(language).levels = pack.dump();
}

}  // namespace testing_support
