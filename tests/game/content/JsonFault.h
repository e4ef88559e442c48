// One row of a content fault table: what is wrong, how a test damages a valid document to show it,
// and the field the message must name.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/content/ContentError.h"
#include "support/GameHarness.h"

namespace testing_support {

struct JsonFault {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    const char* field;
};

// Loads the shipped content with the file `text` of ContentTexts (read from content/`name`)
// damaged by each case in turn, and expects a fault naming that file and the case's field.
inline void ExpectLoadFaults(const std::vector<JsonFault>& cases, std::string game::ContentTexts::*text, const std::string& name) {
    for (const auto& c : cases) {
        nlohmann::json j = nlohmann::json::parse(ReadContentFile(name));
        c.damage(j);
        try {
            auto texts = ShippedTexts();
            texts.*text = j.dump();
            game::GameContent::Load(texts);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const game::ContentError& e) {
            EXPECT_EQ(e.file(), "content/" + name) << c.what;
            EXPECT_EQ(e.field(), c.field) << c.what << ": " << e.what();
        }
    }
}

}  // namespace testing_support
