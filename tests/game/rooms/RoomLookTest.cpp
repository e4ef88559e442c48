// What a player sees of a room beyond the stored progress: the ghost and the tag of each part for
// sale, the paid share of a part paid in instalments, and the completion's fanfare and banner.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/WorldText.h"
#include "game/content/ContentError.h"
#include "game/content/GameContent.h"
#include "game/content/Languages.h"
#include "game/rooms/PartGhost.h"
#include "game/rooms/PartTag.h"
#include "support/LanguageTexts.h"
#include "tests/game/rooms/RoomTestRig.h"

using testing_support::RoomRig;

namespace {

// Throws instead of handing back null, so a missing object fails the test with its name. The
// scene's Find must also return inactive objects, as the tests ask for ghosts and tags that are
// already hidden.
engine::GameObject& Named(RoomRig& r, const std::string& name) {
    engine::GameObject* object = r.h.engine->activeScene().Find(name);
    if (!object) throw std::runtime_error("no object " + name);
    return *object;
}
engine::GameObject& Ghost(RoomRig& r, int index) { return Named(r, "Ghost" + std::to_string(index)); }
float GhostAlpha(RoomRig& r, int index) { return Ghost(r, index).GetComponent<engine::SpriteRenderer>()->color.a; }
// Fetched anew through the manager at each call, so it still answers for the current room after a
// visit ends and the next begins.
game::PartTag& Tag(RoomRig& r, std::size_t i) { return *r.button(i).tag; }
// Asks the row's own flag, so a hidden button above it does not change the answer.
bool PaidShown(RoomRig& r, std::size_t i) { return Tag(r, i).paidRow->activeSelf(); }

// The contrast of two opaque colours, as the accessibility guidelines reckon it (1 to 21).
double Contrast(engine::Color a, engine::Color b) {
    // Relative luminance: each channel (0 to 1) is first made linear, then weighted by how bright
    // the eye finds it. Alpha is ignored, which is why both colours must be opaque.
    auto luminance = [](engine::Color c) {
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    // The lighter colour goes on top, so the order of the arguments does not matter. White on
    // black gives (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

TEST(RoomLook, EachPartForSaleShowsItsGhostWhereItWillStandAndItsNameOnItsTag) {
    // A part's key is "CURRENT_ROOM", the round, the room's ID and the part's index, and 1 means
    // bought. So parts 0 and 2 stand, parts 1 and 3 are for sale, and the 10 coins pay exactly for
    // one of them.
    RoomRig r({{"CURRENT_ROOM0Test0", 1}, {"CURRENT_ROOM0Test2", 1}, {"Cash", 10}});
    for (int i : {1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Ghost(r, i).activeInHierarchy());
        EXPECT_FLOAT_EQ(GhostAlpha(r, i), game::PartGhost::kAlpha);
        EXPECT_EQ(Ghost(r, i).transform().position(), r.part(static_cast<std::size_t>(i)).transform().position());
        EXPECT_FALSE(PaidShown(r, static_cast<std::size_t>(i))) << "nothing paid yet";
    }
    for (int i : {0, 2}) EXPECT_FALSE(Ghost(r, i).activeInHierarchy()) << "part " << i << " bought on an earlier visit stands there itself";
    // Each tag has a child called "Name", so a search by name gives the first in the scene, part
    // 0's, whose button is hidden here.
    const auto* name = Named(r, "Name").GetComponent<engine::WorldText>();
    EXPECT_EQ(name->text, "part 0") << "the first tag's name, also while its part stands bought";
    EXPECT_EQ(r.button(1).priceText->text, "10");

    // Bought: the ghost fades as the part pops in over it, and is gone once the part stands.
    r.Tap(r.button(1));
    // One frame at a time, to stop in the middle of the pop-in. The straight 15-frame curve passes
    // 7/15 = 0.47 and stops the loop at 8/15 = 0.53. The cap of 600 frames turns a part that never
    // grows into a failed assertion instead of an endless loop.
    auto& part = r.part(1);
    for (int i = 0; i < 600 && part.transform().localScale().x < 0.5f; ++i) r.h.Frames(1);
    ASSERT_GE(part.transform().localScale().x, 0.5f);
    EXPECT_TRUE(Ghost(r, 1).activeInHierarchy());
    EXPECT_LT(GhostAlpha(r, 1), game::PartGhost::kAlpha * 0.5f + 1e-4f) << "half grown, half faded";
    // The coins have landed by now, so 0 coins leaves just the 120 spare frames, ample for the
    // rest of a 15-frame pop-in.
    r.LetCoinsLand(0);
    EXPECT_FALSE(Ghost(r, 1).activeInHierarchy());
    EXPECT_TRUE(Ghost(r, 3).activeInHierarchy()) << "the other parts' ghosts stay";
}

TEST(RoomLook, APartPaidInInstalmentsShowsWhatIsPaidAsTheCoinsArriveAndOnLaterVisits) {
    // Part 0 costs 30, so 12 coins pay a share and leave 18 to pay.
    RoomRig r({{"Cash", 12}});
    auto& tag = Tag(r, 0);
    r.Tap(r.button(0));
    EXPECT_FALSE(PaidShown(r, 0)) << "the share grows with the coins, not before them";
    r.LetCoinsLand(12);
    ASSERT_TRUE(PaidShown(r, 0));
    EXPECT_EQ(tag.paidText->text, "12 of 30");
    EXPECT_EQ(r.button(0).priceText->text, "18");
    // The fill's width is the paid fraction of the bar: 12 / 30 = 0.4 of barWidth.
    EXPECT_NEAR(tag.paidFill->size.x, tag.barWidth * 12 / 30, 1e-4f);

    // From here the tag is looked up again, because the reference taken above belongs to the room
    // that was left.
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
    // Just part 3 is missing, so one purchase of 10 coins completes the room.
    RoomRig r({{"CURRENT_ROOM0Test0", 1}, {"CURRENT_ROOM0Test1", 1}, {"CURRENT_ROOM0Test2", 1}, {"Cash", 100}});
    auto& m = r.manager();
    ASSERT_TRUE(m.completeBanner);
    EXPECT_FALSE(m.completeBanner->shown());
    r.Tap(r.button(3));
    // Ten coins at seven frames each: long enough for the flight, but short of the end of the
    // pop-in, which is what completes the room.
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
    // The rig replaces just the first room, so the one at index 1 is still the shipped second room
    // and its title comes from the content.
    const auto* next = Named(r, "RoomCompleteNext").GetComponent<engine::TextLabel>();
    EXPECT_EQ(next->text, "Next room: " + r.h.assets->content().rooms.rooms.at(1).title);
    m.PlayRoomAnimation();
    // The swing lasts 30 frames in the rig's tuning, so 40 run past its end, where a second
    // fanfare would show up in the count.
    r.h.Frames(40);
    EXPECT_EQ(r.Plays("room_complete"), 1) << "playing the swing again is no new completion";
}

TEST(RoomLook, AfterTheLastRoomTheBannerNamesTheFirstRoom) {
    // Read before the rig exists, because the stored values must already name the last room and
    // its parts when the game boots.
    const auto content = testing_support::ShippedContent();
    const auto& rooms = content.rooms.rooms;
    const auto& last = rooms.back();
    // Rounds count from 0 and go up by one with each completed room, so the last room of the first
    // pass is played in round size - 1: with three rooms, round 2.
    const int lastRound = static_cast<int>(rooms.size()) - 1;
    engine::PrefsValues stored{{"CURRENT_ROOM", content.scenes.lastRoomIndex}, {"GAME_ROUND", lastRound}};
    // The round in the key must match GAME_ROUND above. With another round the room would look up
    // different keys, find nothing bought and not complete on opening.
    for (const auto& part : last.parts) stored["CURRENT_ROOM" + std::to_string(lastRound) + last.roomID + std::to_string(part.index)] = 1;
    RoomRig r(stored);
    ASSERT_TRUE(r.manager().completed()) << "every part bought: the room completes as it opens";
    EXPECT_TRUE(r.manager().completeBanner->shown());
    EXPECT_EQ(r.Plays("room_complete"), 1);
    EXPECT_EQ(Named(r, "RoomCompleteNext").GetComponent<engine::TextLabel>()->text, "That was the last room!");
    // The title is the rig's own, since its test room takes the place of the first shipped room.
    EXPECT_EQ(Named(r, "RoomCompleteAfter").GetComponent<engine::TextLabel>()->text, "Next: Test room, from the start");
}

// The banner says what the next room holds: a small picture of each of its parts, in its order.
TEST(RoomLook, TheBannerShowsThePartsOfTheNextRoom) {
    // Nothing is bought here and the banner stays down: its pictures are already in place when the
    // room opens.
    RoomRig r({{"Cash", 0}});
    auto& next = r.h.assets->content().rooms.rooms.at(1);
    const auto& pictures = Named(r, "RoomCompleteNextParts").transform().children();
    // Must hold before the loop, which uses one index for both the pictures and the parts.
    ASSERT_EQ(pictures.size(), next.parts.size());
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(pictures[i]->gameObject().GetComponent<engine::Image>()->sprite, r.h.assets->GlyphSprite(next.parts[i].glyph)) << i;
    EXPECT_FALSE(r.h.engine->activeScene().Find("RoomCompleteAfter")->activeSelf()) << "only the last room says it starts over";
}

// The last part's pop-in completes the room while a part bought just before it still counts its
// coins in: the swing starts, but "Room complete!" waits until that tag has counted down and gone.
TEST(RoomLook, TheBannerComesOnlyAfterTheLastTagHasCountedDown) {
    // Parts 0 and 3 are left, at 30 and 10 coins. At seven frames a coin the flights take about
    // 210 and 70 frames, so the part tapped second finishes first.
    RoomRig r({{"CURRENT_ROOM0Test1", 1}, {"CURRENT_ROOM0Test2", 1}, {"Cash", 100}});
    auto& m = r.manager();
    auto& slow = r.button(0);  // 30 coins to count
    r.Tap(slow);
    r.Tap(r.button(3));  // 10 coins: its pop-in ends long before the 30 have landed
    ASSERT_GE(r.h.FramesUntil([&] { return m.completed(); }, 1200), 0);
    // Both assertions secure the situation the test is about. Had the first tag already gone, the
    // loop below would not run and would prove nothing.
    ASSERT_TRUE(slow.gameObject().activeSelf());
    ASSERT_NE(slow.priceText->text, "0") << "the first tag still counts";
    int early = 0;
    for (int i = 0; i < 1200 && slow.gameObject().activeSelf(); ++i) {
        // Looked at before the frame advances, so the banner is judged in the very state in which
        // the loop's condition found the tag still active.
        early += m.completeBanner->shown() ? 1 : 0;
        r.h.Frames(1);
    }
    ASSERT_FALSE(slow.gameObject().activeSelf());
    EXPECT_EQ(early, 0) << "frames with the banner up while a tag was on the floor";
    EXPECT_EQ(slow.priceText->text, "0");
    // Leaves a little room for the banner to come up after the tag has gone; the fade itself is
    // given the 30 frames further down.
    r.h.Frames(2);
    EXPECT_TRUE(m.completeBanner->shown()) << "once the last tag has gone";
    r.h.Frames(30);
    EXPECT_EQ(m.completeBanner->group->alpha, 1.0f);
    EXPECT_EQ(r.Plays("room_complete"), 1);
}

// Every frame of a price pulse reads against the tag: the pulse still flashes from black towards
// gold, but its brightest colour keeps 4.5:1 on the tag's face.
TEST(RoomLook, ThePricePulseStaysReadableAtEveryFrame) {
    RoomRig r({{"Cash", 100}});
    auto& button = r.button(1);
    // Copied before the tap, so every frame is measured against the same resting colour of the
    // tag.
    const engine::Color face = button.GetComponent<engine::SpriteRenderer>()->color;
    r.Tap(button);
    // Each starts at the end it moves away from: 21 is the highest contrast possible, and 0 is the
    // channel sum of black.
    double worst = 21, farthest = 0;
    // Ten coins at seven frames each, plus 60 frames for the last pulse to die down.
    for (int i = 0; i < 10 * 7 + 60; ++i) {
        const engine::Color c = button.priceText->color;
        worst = std::min(worst, Contrast(c, face));
        farthest = std::max(farthest, static_cast<double>(c.r + c.g + c.b));
        r.h.Frames(1);
    }
    EXPECT_GE(worst, 4.5);
    // Without this a price that simply stayed black would pass: the sum of its channels has to
    // leave 0 clearly behind.
    EXPECT_GT(farthest, 0.8) << "the pulse still lights the price up";
}

// "3 of 9" stands on a plate of its own beside the bar, not on the bar's fill: each colour under
// its letters keeps 4.5:1 with them.
TEST(RoomLook, WhatIsPaidReadsAgainstEverythingUnderIt) {
    // One coin short of the price of 30, so the bar is as full as it can be while the part is
    // still for sale, and its fill reaches as far as it can towards the text.
    RoomRig r({{"Cash", 29}});
    r.Tap(r.button(0));
    r.LetCoinsLand(29);
    auto& tag = Tag(r, 0);
    ASSERT_TRUE(PaidShown(r, 0));
    const engine::Vector3 text = tag.paidText->transform().position();
    const float scale = tag.paidText->transform().lossyScale().x;
    // Half the area the letters cover, at about 0.62 of the font size per letter. "29 of 30" has 8
    // characters, so it reaches 8 * 0.31 = 2.48 font sizes to each side of its middle.
    const engine::Vector2 half{static_cast<float>(tag.paidText->text.size()) * tag.paidText->fontSize * scale * 0.31f,
                               tag.paidText->fontSize * scale * 0.5f};
    int under = 0;
    // Climbs from the text to the button and looks at the children of each step, so the plate and
    // the bar are found wherever they hang on the way. Stopping at the button keeps other tags
    // out.
    for (engine::Transform* t = &tag.paidText->transform(); t; t = t->parent()) {
        for (engine::Transform* child : t->children()) {
            const auto* sprite = child->gameObject().GetComponent<engine::SpriteRenderer>();
            // Just what is visible and drawn below the text can lie under its letters; an equal
            // sorting order is left out too.
            if (!sprite || !child->gameObject().activeInHierarchy() || sprite->sortingOrder >= tag.paidText->sortingOrder) continue;
            const engine::Vector3 at = child->position();
            const engine::Vector2 reach = sprite->size * (child->lossyScale().x / 2);
            // Two boxes centred on these points overlap only if they are nearer than the sum of
            // their half sizes on both axes, so one axis far enough apart rules a sprite out.
            if (std::abs(at.x - text.x) >= reach.x + half.x || std::abs(at.y - text.y) >= reach.y + half.y) continue;
            ++under;
            EXPECT_GE(Contrast(tag.paidText->color, sprite->color), 4.5) << child->gameObject().name();
        }
        if (t == &r.button(0).transform()) break;
    }
    // Guards the loop: with no sprite found under the text, no contrast would have been checked at
    // all.
    EXPECT_GT(under, 0) << "the text stands on something";
}

TEST(RoomLook, WhatAPartRestsOnIsReadAndAnUnknownRestIsRefusedNamingTheField) {
    // REST is a gap to be filled, and the text is no valid JSON until parse puts a field there.
    const std::string room = R"({"rooms": [{"roomID": "A", "roomNumber": 1, "title": "A", "backdrop": {"wall": [1, 1, 1, 1],
        "floor": [1, 1, 1, 1], "trim": [0, 0, 0, 1], "wallHeight": 7, "floorDepth": 3}, "parts": [
        {"index": 0, "name": "lamp", "glyph": "x", "price": 2, "position": [0, 3], "size": 1, "button": [0, 1.5], REST}]}]})";
    auto parse = [&](const std::string& rest) {
        std::string text = room;
        text.replace(text.find("REST"), 4, rest);
        return game::ParseRoomList(text, "rooms.json").rooms.at(0).parts.at(0).rests;
    };
    // The gap follows a comma, so it cannot be left empty. A field that has nothing to do with
    // rests stands in for the absent one.
    EXPECT_EQ(parse(R"("tutorial": false)"), game::PartRest::Floor) << "absent: on the floor";
    EXPECT_EQ(parse(R"("rests": "shelf")"), game::PartRest::Shelf);
    EXPECT_EQ(parse(R"("rests": "wall")"), game::PartRest::Wall);
    EXPECT_EQ(parse(R"("rests": "air")"), game::PartRest::Air);
    try {
        parse(R"("rests": "ceiling")");
        // Reached only if parse does not throw. An exception of another type passes the catch
        // below and fails the test as well.
        ADD_FAILURE() << "an unknown rest was read";
    } catch (const game::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("rooms.json"), std::string::npos) << e.what();
        // The whole path with its indices is expected, so that whoever edits the file can find the
        // part at fault.
        EXPECT_NE(std::string(e.what()).find("rooms[0].parts[0].rests"), std::string::npos) << e.what();
    }
}

}  // namespace

namespace {

// Each tag is as wide as its part's name and carries the name above its price: in every shipped
// room, in every language, the tags stay apart and on the screen, so none hides another or takes
// its taps.
TEST(RoomLook, EveryShippedRoomKeepsItsTagsApartAndOnTheScreenInEveryLanguage) {
    const game::GameContent shipped = game::GameContent::Load(testing_support::ShippedTextsWithLanguages());
    for (std::size_t language = 0; language < game::Languages().size(); ++language) {
        SCOPED_TRACE(std::string(game::Languages()[language].code));
        // A fresh game for each language, with the language's place in the list as the stored
        // setting, so that the tags are built with its names from the start.
        testing_support::GameHarness h(shipped, {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}, {"LANGUAGE", static_cast<int>(language)}});
        h.Boot();
        h.FramesUntilLoaded();
        const auto& content = h.assets->content();
        for (std::size_t k = 0; k < content.rooms.rooms.size(); ++k) {
            SCOPED_TRACE(content.rooms.rooms[k].title);
            // The rooms lie one after another in the scene list, so room k is k scenes after the
            // first.
            h.levels().LoadSpceficLevel(content.scenes.firstRoomIndex + static_cast<int>(k));
            h.FramesUntilLoaded();
            struct Box { engine::Vector2 min, max; };
            std::vector<Box> tags;
            // Tags are measured from the room's own origin, because the frame's limits reach
            // equally far to its left and right.
            const engine::Vector3 origin = game::RoomManager::instance->roomTransform->transform().position();
            for (const auto& button : game::RoomManager::instance->purchaseButtons) {
                const engine::Vector3 at = button->transform().position() - origin;
                // Half the collider, which is the area that takes taps, in world units: a width of
                // 2 at scale 0.5 reaches 0.5 to each side.
                const engine::Vector2 half = button->GetComponent<engine::BoxCollider2D>()->size * (button->transform().lossyScale().x / 2);
                tags.push_back({at.xy() - half, at.xy() + half});
                EXPECT_GE(tags.back().min.x, -game::kRoomFrameHalfWidth) << button->gameObject().name();
                EXPECT_LE(tags.back().max.x, game::kRoomFrameHalfWidth) << button->gameObject().name();
            }
            // Starting j after i compares each pair once and no tag with itself.
            for (std::size_t i = 0; i < tags.size(); ++i)
                for (std::size_t j = i + 1; j < tags.size(); ++j) {
                    // A gap on one axis is enough to keep two tags apart, and edges that just
                    // touch count as apart.
                    const bool apart = tags[i].max.x <= tags[j].min.x || tags[j].max.x <= tags[i].min.x ||
                                       tags[i].max.y <= tags[j].min.y || tags[j].max.y <= tags[i].min.y;
                    EXPECT_TRUE(apart) << "tags " << i << " and " << j << " overlap";
                }
        }
    }
}

// A room in French: its title, its parts' names on their tags and the next room's name in the
// banner, all from the French table; the English of rooms.json nowhere.
TEST(RoomLook, ARoomSpeaksThePlayersLanguage) {
    const game::GameContent shipped = game::GameContent::Load(testing_support::ShippedTextsWithLanguages());
    testing_support::GameHarness h(shipped, {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}, {"LANGUAGE", 1}});
    h.Boot();
    h.FramesUntilLoaded();
    h.levels().LoadSpceficLevel(shipped.scenes.firstRoomIndex);
    h.FramesUntilLoaded();
    engine::Scene& scene = h.engine->activeScene();
    EXPECT_EQ(scene.Find("RoomTitle")->GetComponent<engine::TextLabel>()->text, "Salon");
    std::vector<std::string> names;
    // Each tag calls its child "Name", so a search of the scene would give just one. Going through
    // the buttons collects them in the order of the parts.
    for (const auto& button : game::RoomManager::instance->purchaseButtons)
        for (const auto* child : button->transform().children())
            if (child->gameObject().name() == "Name") names.push_back(child->gameObject().GetComponent<engine::WorldText>()->text);
    EXPECT_EQ(names, (std::vector<std::string>{"tableau", "plante", "pendule", "télévision", "canapé"}));
    // The space before the colon is a no-break one, as French typography wants it, so an ordinary
    // space would not match.
    EXPECT_EQ(scene.Find("RoomCompleteNext")->GetComponent<engine::TextLabel>()->text, "Pièce suivante\u00a0: Cuisine");
}

}  // namespace
