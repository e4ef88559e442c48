#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"
#include "game/content/GameContent.h"
#include "support/GameHarness.h"

namespace {

using nlohmann::json;

json Shipped() { return json::parse(testing_support::ReadContentFile("game.json")); }

TEST(GameContent, ShippedFileLoads) {
    auto c = testing_support::ShippedContent();
    EXPECT_EQ(c.scenes.firstLevelIndex, c.scenes.tutorialLevelIndex + 1);
    EXPECT_EQ(c.scenes.lastLevelIndex, c.scenes.firstLevelIndex + static_cast<int>(c.levels.levels.size()) - 1);
    EXPECT_GT(c.scenes.firstRoomIndex, c.scenes.lastLevelIndex);
    EXPECT_TRUE(c.audio.clipLengths.count(c.audio.musicClip));
}

TEST(GameContent, FaultsNameTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        const char* field;
    };
    const std::vector<Case> cases = {
        {"missing section", [](json& j) { j.erase("scenes"); }, "scenes"},
        {"missing field", [](json& j) { j["scenes"].erase("firstRoomIndex"); }, "scenes.firstRoomIndex"},
        {"wrong type", [](json& j) { j["scenes"]["firstLevelIndex"] = "two"; }, "scenes.firstLevelIndex"},
        {"fraction for an index", [](json& j) { j["scenes"]["lastRoomIndex"] = 4.5; }, "scenes.lastRoomIndex"},
        {"last room below first", [](json& j) { j["scenes"]["lastRoomIndex"] = 3; }, "scenes.lastRoomIndex"},
        {"rooms overlap the levels of levels.json", [](json& j) { j["scenes"]["firstRoomIndex"] = 14; }, "scenes.firstRoomIndex"},
        {"level list not after the tutorial", [](json& j) { j["scenes"]["tutorialLevelIndex"] = 5; }, "scenes.firstLevelIndex"},
        {"index 0 is the launch scene", [](json& j) { j["scenes"]["firstRoomIndex"] = 0; }, "scenes.firstRoomIndex"},
        {"huge number", [](json& j) { j["scenes"]["lastRoomIndex"] = 99999999999; }, "scenes.lastRoomIndex"},
        {"no sources", [](json& j) { j["audio"]["sfxSources"] = 0; }, "audio.sfxSources"},
        {"unknown recording", [](json& j) { j["audio"]["sounds"]["shuffle"]["clips"][1] = "nope"; }, "audio.sounds.shuffle.clips[1]"},
        {"reversed range", [](json& j) { j["audio"]["sounds"]["cardPick"]["volume"] = {1.0, 0.5}; }, "audio.sounds.cardPick.volume"},
        {"volume above one", [](json& j) { j["audio"]["sounds"]["cardPick"]["volume"] = {0.5, 2.0}; }, "audio.sounds.cardPick.volume[1]"},
        {"unknown group", [](json& j) { j["audio"]["sounds"]["unlock"]["group"] = "Voices"; }, "audio.sounds.unlock.group"},
        {"music not a recording", [](json& j) { j["audio"]["musicClip"] = "silence"; }, "audio.musicClip"},
        {"negative duration", [](json& j) { j["loadingScreen"]["showSeconds"] = -1; }, "loadingScreen.showSeconds"},
    };
    for (const auto& c : cases) {
        json j = Shipped();
        c.damage(j);
        try {
            auto texts = testing_support::ShippedTexts();
            texts.game = j.dump();
            game::GameContent::Load(texts);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const game::ContentError& e) {
            EXPECT_EQ(e.file(), "content/game.json") << c.what;
            EXPECT_EQ(e.field(), c.field) << c.what << ": " << e.what();
        }
    }
}

TEST(GameContent, BadJsonIsAContentErrorNotACrash) {
    for (const char* text : {"", "{", "{\"scenes\": }", "[1, 2", "\xff\xfe", "null", "[]"}) {
        for (int file = 0; file < 3; ++file) {
            auto texts = testing_support::ShippedTexts();
            (file == 0 ? texts.game : file == 1 ? texts.tuning : texts.levels) = text;
            try {
                game::GameContent::Load(texts);
                ADD_FAILURE() << "accepted " << text;
            } catch (const game::ContentError& e) {
                EXPECT_EQ(e.file(), file == 0 ? texts.gameFile : file == 1 ? texts.tuningFile : texts.levelsFile);
            }
        }
    }
}

}  // namespace
