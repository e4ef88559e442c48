/*
 * Checks the rooms in rooms.json and the room section of tuning.json, first as shipped and then
 * with faults. The shipped tests load the complete content, because the scene indices depend on
 * the number of rooms. The fault tests call ParseRoomList or ParseRoomTuning directly on a freshly
 * parsed copy, so they depend on one file each. Room faults go through ExpectFaults, while the
 * tests that look into the message text or build their own rooms catch the error themselves.
 */
#include <gtest/gtest.h>

#include "tests/game/content/JsonFault.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"
#include "game/content/ContentReader.h"
#include "game/content/RoomContent.h"
#include "support/GameHarness.h"

namespace {

using nlohmann::json;

json Shipped() { return json::parse(testing_support::ReadContentFile("rooms.json")); }

TEST(RoomContent, ShippedRoomsLoadAsReadableScenes) {
    auto content = testing_support::ShippedContent();
    const auto& rooms = content.rooms.rooms;
    ASSERT_GE(rooms.size(), 5u);
    // Both ends count as rooms, hence the 1 taken off: five rooms starting at index 400 would end
    // at 404.
    EXPECT_EQ(content.scenes.lastRoomIndex, content.scenes.firstRoomIndex + static_cast<int>(rooms.size()) - 1);
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        SCOPED_TRACE(rooms[r].title);
        // Rooms are numbered from 1 in the order of the file, so moving a room in rooms.json means
        // renumbering it.
        EXPECT_EQ(rooms[r].roomNumber, static_cast<int>(r) + 1);
        EXPECT_GE(rooms[r].parts.size(), 4u);
        EXPECT_LE(rooms[r].parts.size(), 6u);
        // The tutorial belongs to the first room alone; a later room may have neither spots nor a
        // part marked for it.
        if (r > 0) {
            EXPECT_TRUE(rooms[r].tutorialSpots.empty());
            for (const auto& p : rooms[r].parts) EXPECT_FALSE(p.tutorial) << p.name;
        }
    }
    // The room tutorial teaches the first purchase: the cheapest part of the first room, and the
    // pointer goes on to the Next button.
    const auto& first = rooms[0];
    // Exactly one part must be marked. Stopping here if not also keeps the iterator found below
    // from being used when it is the end.
    ASSERT_EQ(std::count_if(first.parts.begin(), first.parts.end(), [](const auto& p) { return p.tutorial; }), 1);
    const auto tutorial = std::find_if(first.parts.begin(), first.parts.end(), [](const auto& p) { return p.tutorial; });
    // Another part may cost the same, but none may be cheaper.
    for (const auto& p : first.parts) EXPECT_LE(tutorial->price, p.price) << p.name;
    ASSERT_EQ(first.tutorialSpots.size(), 2u);
    // Moving the tutorial part's button in rooms.json means moving the first spot too: the two may
    // lie less than 1.5 apart.
    EXPECT_LT((first.tutorialSpots[0] - tutorial->button).Magnitude(), 1.5f);
    // The hand hangs below its spot and is drawn under the buttons: the spot is the Next button's lower edge.
    EXPECT_EQ(first.tutorialSpots[1].x, game::kRoomNextButtonPosition.x);
    // The position is the button's centre, so half its height is taken off to reach the lower
    // edge. Moving or resizing the button in the code therefore calls for a new spot in
    // rooms.json.
    EXPECT_NEAR(first.tutorialSpots[1].y, game::kRoomNextButtonPosition.y - game::kRoomNextButtonSize.y / 2, 0.1f);
}

TEST(RoomContent, ShippedTuningSwingsAndPopsBackToRest) {
    const auto t = testing_support::ShippedContent().room;
    // The completed room swings out and returns where it began.
    for (const auto* curve : {&t.roomRotationAnimationCurve, &t.roomPositionAnimationCurve, &t.roomScaleAnimationCurve}) {
        // A value other than 0 at either end would make the completed room jump at the start or
        // stay displaced afterwards.
        EXPECT_FLOAT_EQ(curve->Evaluate(0), 0);
        EXPECT_FLOAT_EQ(curve->Evaluate(1), 0);
        // The size of the swing counts and not its direction, so a curve may go below zero.
        EXPECT_GT(std::abs(curve->Evaluate(0.4f)), 0.5f);
    }
    // A part pops in past its size and settles at it.
    EXPECT_FLOAT_EQ(t.partAnimationCurve.Evaluate(0), 0);
    // At 0.6 of its time the part must be more than 5% over its full size, or the overshoot would
    // hardly show.
    EXPECT_GT(t.partAnimationCurve.Evaluate(0.6f), 1.05f);
    EXPECT_FLOAT_EQ(t.partAnimationCurve.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(t.button.animationCurve.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(t.button.TextAnimationCurve.Evaluate(1), 0);
}

// Has the members of JsonFault, but its rows are run by ExpectFaults, which parses the room list
// alone.
struct Fault {
    const char* what;
    std::function<void(json&)> damage;
    const char* field;
};

// Expects ParseRoomList to refuse the shipped rooms once for each fault, at the given field. A
// refusal at another field fails as well, so a case cannot pass because of some unrelated error.
void ExpectFaults(const std::vector<Fault>& faults) {
    for (const auto& c : faults) {
        SCOPED_TRACE(c.what);
        json j = Shipped();
        c.damage(j);
        try {
            game::ParseRoomList(j.dump(), "content/rooms.json");
            ADD_FAILURE() << "accepted";
        } catch (const game::ContentError& e) {
            EXPECT_EQ(e.file(), "content/rooms.json");
            EXPECT_EQ(e.field(), c.field) << e.what();
        }
    }
}

TEST(RoomContent, FaultsNameTheFileTheRoomAndTheField) {
    // Where two entries clash, the later one is blamed: giving rooms[4] the id of rooms[1] is
    // reported at rooms[4]. A mismatch between the tutorial part and the spots is reported at
    // tutorialSpots, whichever side was changed. The rows count on the shape of the shipped file,
    // for example on a sixth part in rooms[3]. With fewer entries the JSON library would fill the
    // array up with nulls, and the fault would appear at another field.
    ExpectFaults({
        {"no rooms", [](json& j) { j["rooms"] = json::array(); }, "rooms"},
        {"a room without parts", [](json& j) { j["rooms"][3]["parts"] = json::array(); }, "rooms[3].parts"},
        {"price 0", [](json& j) { j["rooms"][2]["parts"][1]["price"] = 0; }, "rooms[2].parts[1].price"},
        {"negative price", [](json& j) { j["rooms"][0]["parts"][4]["price"] = -5; }, "rooms[0].parts[4].price"},
        {"duplicate roomID", [](json& j) { j["rooms"][4]["roomID"] = j["rooms"][1]["roomID"]; }, "rooms[4].roomID"},
        {"duplicate part index", [](json& j) { j["rooms"][1]["parts"][3]["index"] = j["rooms"][1]["parts"][0]["index"]; },
         "rooms[1].parts[3].index"},
        {"space in a roomID", [](json& j) { j["rooms"][0]["roomID"] = "Living room"; }, "rooms[0].roomID"},
        {"non-ASCII letter in a roomID", [](json& j) { j["rooms"][0]["roomID"] = "Caf\xc3\xa9"; }, "rooms[0].roomID"},
        {"roomID starting with a digit", [](json& j) { j["rooms"][0]["roomID"] = "2nd"; }, "rooms[0].roomID"},
        {"empty roomID", [](json& j) { j["rooms"][0]["roomID"] = ""; }, "rooms[0].roomID"},
        {"empty glyph", [](json& j) { j["rooms"][3]["parts"][2]["glyph"] = ""; }, "rooms[3].parts[2].glyph"},
        {"tutorial room with one spot", [](json& j) { j["rooms"][0]["tutorialSpots"].erase(1); }, "rooms[0].tutorialSpots"},
        {"tutorial part without spots", [](json& j) { j["rooms"][0].erase("tutorialSpots"); }, "rooms[0].tutorialSpots"},
        {"spots without a tutorial part", [](json& j) { j["rooms"][1]["tutorialSpots"] = {{0, 1}, {0, -4.2}}; }, "rooms[1].tutorialSpots"},
        {"spot off the screen", [](json& j) { j["rooms"][0]["tutorialSpots"][0] = {0, 9}; }, "rooms[0].tutorialSpots[0]"},
        {"part off the left edge", [](json& j) { j["rooms"][2]["parts"][0]["position"] = {-5.0, 2}; }, "rooms[2].parts[0].position"},
        {"part above the room", [](json& j) { j["rooms"][2]["parts"][0]["position"] = {0, 6.8}; }, "rooms[2].parts[0].position"},
        {"button below the screen", [](json& j) { j["rooms"][1]["parts"][1]["button"] = {3, -4.8}; }, "rooms[1].parts[1].button"},
        {"window off the screen", [](json& j) { j["rooms"][0]["backdrop"]["windowPosition"] = {5.2, 4}; }, "rooms[0].backdrop.windowPosition"},
        {"buttons overlapping",
         [](json& j) {
             auto& parts = j["rooms"][4]["parts"];
             // The position is taken from the other button, so the overlap does not depend on
             // where the shipped file puts it. A button at (2, 1) would put this one at (3, 1.5).
             parts[3]["button"] = {parts[1]["button"][0].get<float>() + 1.0f, parts[1]["button"][1].get<float>() + 0.5f};
         },
         "rooms[4].parts[3].button"},
        {"button on the Next button", [](json& j) { j["rooms"][1]["parts"][2]["button"] = {0.9, -3.6}; }, "rooms[1].parts[2].button"},
        {"button under its own part",
         [](json& j) { j["rooms"][3]["parts"][5]["button"] = j["rooms"][3]["parts"][5]["position"]; }, "rooms[3].parts[5].button"},
        {"button under another part",
         [](json& j) { j["rooms"][0]["parts"][0]["button"] = j["rooms"][0]["parts"][4]["position"]; }, "rooms[0].parts[0].button"},
        {"missing price", [](json& j) { j["rooms"][1]["parts"][0].erase("price"); }, "rooms[1].parts[0].price"},
        {"colour out of range", [](json& j) { j["rooms"][2]["backdrop"]["wall"][0] = 1.5; }, "rooms[2].backdrop.wall[0]"},
    });
}

TEST(RoomContent, AFreePartIsRefusedNamingTheRoomAndThePart) {
    json j = Shipped();
    j["rooms"][2]["parts"][1]["price"] = 0;
    // Both names are read from the file, so renaming a room or a part does not break the test.
    const std::string room = j["rooms"][2]["roomID"], part = j["rooms"][2]["parts"][1]["name"];
    try {
        game::ParseRoomList(j.dump(), "content/rooms.json");
        FAIL() << "accepted";
    } catch (const game::ContentError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("content/rooms.json:", 0), 0u) << message;
        // The path and the two names are searched for one by one, which leaves the rest of the
        // wording free to change. The names are looked for with their quotes, so a longer name
        // that contains one of them does not count.
        EXPECT_NE(message.find(": rooms[2].parts[1].price: "), std::string::npos) << message;
        EXPECT_NE(message.find('"' + room + '"'), std::string::npos) << message;
        EXPECT_NE(message.find('"' + part + '"'), std::string::npos) << message;
    }
}

// The stored keys join the room id and the part index without a separator.
TEST(RoomContent, PartsOfTwoRoomsMayNotShareAStoredKey) {
    // Builds the smallest room the tests need, with one part and no tutorial. Both rooms made from
    // it carry roomNumber 1 and are still accepted, so the number plays no part in the clash
    // below. The doubled braces around the part make parts a list with one object in it.
    auto room = [](const char* id, int index) {
        return json{{"roomID", id},
                    {"roomNumber", 1},
                    {"title", id},
                    {"backdrop", {{"wall", {1, 1, 1, 1}}, {"floor", {1, 1, 1, 1}}, {"trim", {0, 0, 0, 1}}, {"wallHeight", 7}, {"floorDepth", 3}}},
                    {"parts", {{{"index", index}, {"name", "lamp"}, {"glyph", "L"}, {"price", 2}, {"position", {0, 3}}, {"size", 1},
                                {"button", {0, 1}}}}}};
    };
    // The keys here are A12 and A13. In the second list the part of A1 has index 2, so both rooms
    // would give A12, although neither the ids nor the indices are equal.
    const json apart = {{"rooms", {room("A", 12), room("A1", 3)}}};
    EXPECT_EQ(game::ParseRoomList(apart.dump(), "rooms.json").rooms.size(), 2u);
    const json sharing = {{"rooms", {room("A", 12), room("A1", 2)}}};
    try {
        game::ParseRoomList(sharing.dump(), "rooms.json");
        FAIL() << "accepted";
    } catch (const game::ContentError& e) {
        EXPECT_EQ(e.field(), "rooms[1].parts[0].index");
        // The field names the later part, so the message has to mention the earlier one for both
        // to be found.
        EXPECT_NE(std::string(e.what()).find("rooms[0].parts[0]"), std::string::npos) << e.what();
    }
}

TEST(RoomContent, TuningFaultsNameTheField) {
    // A curve key holds its time, its value and then its tangents, so [1][1] is the value of the
    // second key. With tangents of 40 the key's time and value are acceptable and the curve
    // overshoots between the keys, which is why the whole curve is named in that row.
    const std::vector<testing_support::JsonFault> cases = {
        {"no pop-in time", [](json& j) { j["partAnimationDuration"] = 0; }, "room.partAnimationDuration"},
        {"negative swing time", [](json& j) { j["roomAnimationDuration"] = -1; }, "room.roomAnimationDuration"},
        {"endless shrink-away", [](json& j) { j["buttonAnimationDuration"] = 120; }, "room.buttonAnimationDuration"},
        {"pop-in turning the part inside out", [](json& j) { j["partAnimationCurve"][1][1] = -0.5; }, "room.partAnimationCurve[1][1]"},
        {"pulse beyond its clamp", [](json& j) { j["buttonTextAnimationCurve"][1][1] = 1.4; }, "room.buttonTextAnimationCurve[1][1]"},
        {"swing flung by its tangents", [](json& j) { j["roomScaleAnimationCurve"][1] = {0.35, 1, 40, 40}; }, "room.roomScaleAnimationCurve"},
        {"key time past the end", [](json& j) { j["tutorialEasing"][1][0] = 1.5; }, "room.tutorialEasing[1][0]"},
        {"zero scale", [](json& j) { j["targetScale"][0] = 0; }, "room.targetScale[0]"},
        {"missing curve", [](json& j) { j.erase("buttonAnimationCurve"); }, "room.buttonAnimationCurve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json tuning = json::parse(testing_support::ReadContentFile("tuning.json"));
        // The rows receive the room section alone and leave the prefix out of their keys, but the
        // expected fields include it, since the reader below starts at the top of tuning.json.
        c.damage(tuning["room"]);
        auto reader = game::ContentReader::Parse(tuning.dump(), "content/tuning.json");
        try {
            game::ParseRoomTuning(reader.Field("room"));
            ADD_FAILURE() << "accepted";
        } catch (const game::ContentError& e) {
            EXPECT_EQ(e.file(), "content/tuning.json");
            EXPECT_EQ(e.field(), c.field) << e.what();
        }
    }
}

}  // namespace
