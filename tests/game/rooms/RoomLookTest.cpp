// What a player sees of a room beyond the stored progress: the ghost and the tag of each part for
// sale, the paid share of a part paid in instalments, and the completion's fanfare and banner.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/WorldText.h"
#include "game/content/ContentError.h"
#include "game/rooms/PartGhost.h"
#include "game/rooms/PartTag.h"
#include "tests/game/rooms/RoomTestRig.h"

using testing_support::RoomRig;

namespace {

engine::GameObject& Named(RoomRig& r, const std::string& name) {
    engine::GameObject* object = r.h.engine->activeScene().Find(name);
    if (!object) throw std::runtime_error("no object " + name);
    return *object;
}
engine::GameObject& Ghost(RoomRig& r, int index) { return Named(r, "Ghost" + std::to_string(index)); }
float GhostAlpha(RoomRig& r, int index) { return Ghost(r, index).GetComponent<engine::SpriteRenderer>()->color.a; }
game::PartTag& Tag(RoomRig& r, std::size_t i) { return *r.button(i).tag; }
bool PaidShown(RoomRig& r, std::size_t i) { return Tag(r, i).paidRow->activeSelf(); }

TEST(RoomLook, EachPartForSaleShowsItsGhostWhereItWillStandAndItsNameOnItsTag) {
    RoomRig r({{"CURRENT_ROOM0Test0", 1}, {"CURRENT_ROOM0Test2", 1}, {"Cash", 10}});
    for (int i : {1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Ghost(r, i).activeInHierarchy());
        EXPECT_FLOAT_EQ(GhostAlpha(r, i), game::PartGhost::kAlpha);
        EXPECT_EQ(Ghost(r, i).transform().position(), r.part(static_cast<std::size_t>(i)).transform().position());
        EXPECT_FALSE(PaidShown(r, static_cast<std::size_t>(i))) << "nothing paid yet";
    }
    for (int i : {0, 2}) EXPECT_FALSE(Ghost(r, i).activeInHierarchy()) << "part " << i << " bought on an earlier visit stands there itself";
    const auto* name = Named(r, "Name").GetComponent<engine::WorldText>();
    EXPECT_EQ(name->text, "part 0") << "the first tag's name, also while its part stands bought";
    EXPECT_EQ(r.button(1).priceText->text, "10");

    // Bought: the ghost fades as the part pops in over it, and is gone once the part stands.
    r.Tap(r.button(1));
    auto& part = r.part(1);
    for (int i = 0; i < 600 && part.transform().localScale().x < 0.5f; ++i) r.h.Frames(1);
    ASSERT_GE(part.transform().localScale().x, 0.5f);
    EXPECT_TRUE(Ghost(r, 1).activeInHierarchy());
    EXPECT_LT(GhostAlpha(r, 1), game::PartGhost::kAlpha * 0.5f + 1e-4f) << "half grown, half faded";
    r.LetCoinsLand(0);
    EXPECT_FALSE(Ghost(r, 1).activeInHierarchy());
    EXPECT_TRUE(Ghost(r, 3).activeInHierarchy()) << "the other parts' ghosts stay";
}

TEST(RoomLook, APartPaidInInstalmentsShowsWhatIsPaidAsTheCoinsArriveAndOnLaterVisits) {
    RoomRig r({{"Cash", 12}});
    auto& tag = Tag(r, 0);
    r.Tap(r.button(0));
    EXPECT_FALSE(PaidShown(r, 0)) << "the share grows with the coins, not before them";
    r.LetCoinsLand(12);
    ASSERT_TRUE(PaidShown(r, 0));
    EXPECT_EQ(tag.paidText->text, "12 of 30");
    EXPECT_EQ(r.button(0).priceText->text, "18");
    EXPECT_NEAR(tag.paidFill->size.x, tag.barWidth * 12 / 30, 1e-4f);

    r.LeaveAndReturn();
    EXPECT_TRUE(PaidShown(r, 0));
    EXPECT_EQ(Tag(r, 0).paidText->text, "12 of 30");
    // The rest paid at once: the share reaches the price as the last coins land.
    r.h.prefs().SetInt("Cash", 18);
    r.Tap(r.button(0));
    r.LetCoinsLand(18);
    EXPECT_EQ(Tag(r, 0).paidText->text, "30 of 30");
    EXPECT_FALSE(r.button(0).gameObject().activeSelf()) << "and the tag goes with its shrink-away";
}

TEST(RoomLook, TheCompletedRoomPlaysItsFanfareOnceAndNamesTheRoomThatComesNext) {
    RoomRig r({{"CURRENT_ROOM0Test0", 1}, {"CURRENT_ROOM0Test1", 1}, {"CURRENT_ROOM0Test2", 1}, {"Cash", 100}});
    auto& m = r.manager();
    ASSERT_TRUE(m.completeBanner);
    EXPECT_FALSE(m.completeBanner->shown());
    r.Tap(r.button(3));
    r.h.Frames(10 * 7);
    EXPECT_FALSE(m.completed());
    EXPECT_FALSE(m.completeBanner->shown()) << "nothing celebrates before the last pop-in ends";
    EXPECT_EQ(r.Plays("room_complete"), 0);
    r.LetCoinsLand(0);
    ASSERT_TRUE(m.completed());
    EXPECT_EQ(r.Plays("room_complete"), 1);
    EXPECT_EQ(r.Plays("unlock"), 1) << "the last part's unlock still sounds";
    EXPECT_TRUE(m.completeBanner->shown());
    EXPECT_EQ(m.completeBanner->group->alpha, 1.0f) << "faded in";
    const auto* next = Named(r, "RoomCompleteNext").GetComponent<engine::TextLabel>();
    EXPECT_EQ(next->text, "Next room: " + r.h.assets->content().rooms.rooms.at(1).title);
    m.PlayRoomAnimation();
    r.h.Frames(40);
    EXPECT_EQ(r.Plays("room_complete"), 1) << "playing the swing again is no new completion";
}

TEST(RoomLook, AfterTheLastRoomTheBannerNamesTheFirstRoom) {
    const auto content = testing_support::ShippedContent();
    const auto& rooms = content.rooms.rooms;
    const auto& last = rooms.back();
    const int lastRound = static_cast<int>(rooms.size()) - 1;
    engine::PrefsValues stored{{"CURRENT_ROOM", content.scenes.lastRoomIndex}, {"GAME_ROUND", lastRound}};
    for (const auto& part : last.parts) stored["CURRENT_ROOM" + std::to_string(lastRound) + last.roomID + std::to_string(part.index)] = 1;
    RoomRig r(stored);
    ASSERT_TRUE(r.manager().completed()) << "every part bought: the room completes as it opens";
    EXPECT_TRUE(r.manager().completeBanner->shown());
    EXPECT_EQ(r.Plays("room_complete"), 1);
    EXPECT_EQ(Named(r, "RoomCompleteNext").GetComponent<engine::TextLabel>()->text, "Next room: Test room");
}

TEST(RoomLook, WhatAPartRestsOnIsReadAndAnUnknownRestIsRefusedNamingTheField) {
    const std::string room = R"({"rooms": [{"roomID": "A", "roomNumber": 1, "title": "A", "backdrop": {"wall": [1, 1, 1, 1],
        "floor": [1, 1, 1, 1], "trim": [0, 0, 0, 1], "wallHeight": 7, "floorDepth": 3}, "parts": [
        {"index": 0, "name": "lamp", "glyph": "x", "price": 2, "position": [0, 3], "size": 1, "button": [0, 1.5], REST}]}]})";
    auto parse = [&](const std::string& rest) {
        std::string text = room;
        text.replace(text.find("REST"), 4, rest);
        return game::ParseRoomList(text, "rooms.json").rooms.at(0).parts.at(0).rests;
    };
    EXPECT_EQ(parse(R"("tutorial": false)"), game::PartRest::Floor) << "absent: on the floor";
    EXPECT_EQ(parse(R"("rests": "shelf")"), game::PartRest::Shelf);
    EXPECT_EQ(parse(R"("rests": "wall")"), game::PartRest::Wall);
    EXPECT_EQ(parse(R"("rests": "air")"), game::PartRest::Air);
    try {
        parse(R"("rests": "ceiling")");
        ADD_FAILURE() << "an unknown rest was read";
    } catch (const game::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("rooms.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("rooms[0].parts[0].rests"), std::string::npos) << e.what();
    }
}

}  // namespace

namespace {

// Each tag is as wide as its part's name and carries the name above its price: in every shipped
// room the tags stay apart and on the screen, so none hides another or takes its taps.
TEST(RoomLook, EveryShippedRoomKeepsItsTagsApartAndOnTheScreen) {
    testing_support::GameHarness h(testing_support::ShippedContent(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}});
    h.Boot();
    h.FramesUntilLoaded();
    const auto& content = h.assets->content();
    for (std::size_t k = 0; k < content.rooms.rooms.size(); ++k) {
        SCOPED_TRACE(content.rooms.rooms[k].title);
        h.levels().LoadSpceficLevel(content.scenes.firstRoomIndex + static_cast<int>(k));
        h.FramesUntilLoaded();
        struct Box { engine::Vector2 min, max; };
        std::vector<Box> tags;
        const engine::Vector3 origin = game::RoomManager::instance->roomTransform->transform().position();
        for (const auto& button : game::RoomManager::instance->purchaseButtons) {
            const engine::Vector3 at = button->transform().position() - origin;
            const engine::Vector2 half = button->GetComponent<engine::BoxCollider2D>()->size * (button->transform().lossyScale().x / 2);
            tags.push_back({at.xy() - half, at.xy() + half});
            EXPECT_GE(tags.back().min.x, -game::kRoomFrameHalfWidth) << button->gameObject().name();
            EXPECT_LE(tags.back().max.x, game::kRoomFrameHalfWidth) << button->gameObject().name();
        }
        for (std::size_t i = 0; i < tags.size(); ++i)
            for (std::size_t j = i + 1; j < tags.size(); ++j) {
                const bool apart = tags[i].max.x <= tags[j].min.x || tags[j].max.x <= tags[i].min.x || tags[i].max.y <= tags[j].min.y ||
                                   tags[j].max.y <= tags[i].min.y;
                EXPECT_TRUE(apart) << "tags " << i << " and " << j << " overlap";
            }
    }
}

}  // namespace
