/*
 * Reads the rooms and the room timings from their files and refuses data that would leave a room
 * unplayable. ReadRoomList reads each room under its own Recover; ReadRoom reads the id, backdrop
 * and parts, then checks what only shows between parts: shared indices, overlapping buttons, and
 * buttons lying under a part. Those geometry checks all go through Box, in the room's frame. Last
 * come the checks across rooms, on ids and on the stored keys built from them. ParseRoomTuning
 * stands apart and collects no faults, so its first one goes to the caller.
 */
#include "game/content/RoomContent.h"

#include <cctype>
#include <cmath>
#include <map>
#include <optional>

#include "game/content/ContentFaults.h"
#include "game/content/ContentReader.h"

namespace game {
namespace {

// The largest values a room's data may hold.
struct Limits {
    int32_t index = 9999;
    int32_t price = 1000000;
    int32_t roomNumber = 10000;
    float seconds = 10;
};
constexpr Limits kMax;

std::string Format(float v) { return ContentReader::Format(v); }

// An axis-aligned box in the room's frame: centre and half extents.
struct Box {
    engine::Vector2 centre, half;
    bool Overlaps(const Box& o) const {
        // Boxes that only touch leave every point tappable.
        constexpr float kTouch = 1e-4f;
        // Boxes overlap only when they are close on both axes. Two purchase buttons 1.3 wide with
        // centres 1.3 apart in x merely touch: 1.3 is not below 0.65 + 0.65 - 0.0001.
        return std::abs(centre.x - o.centre.x) < half.x + o.half.x - kTouch && std::abs(centre.y - o.centre.y) < half.y + o.half.y - kTouch;
    }
};

Box ButtonBox(engine::Vector2 at) { return {at, kPurchaseButtonSize * 0.5f}; }
// A glyph is about as wide as it is high.
Box PartBox(const RoomPartContent& p) { return {p.position, {p.size / 2, p.size / 2}}; }

// `what` must lie wholly on screen, between the bottom of the Next button row and the top of the wall.
void InFrame(const ContentReader& r, const Box& b, const char* what) {
    // A part of size 2 at x = 4.5 reaches from 3.5 to 5.5, past the edge at 5.4, and fails
    // although its centre is on screen. The 1e-4 below allows for rounding when a box ends exactly
    // on the edge.
    const float left = b.centre.x - b.half.x, right = b.centre.x + b.half.x;
    const float bottom = b.centre.y - b.half.y, top = b.centre.y + b.half.y;
    if (left < -kRoomFrameHalfWidth - 1e-4f || right > kRoomFrameHalfWidth + 1e-4f)
        r.Fail("puts " + std::string(what) + " from x = " + Format(left) + " to " + Format(right) + ", off the screen (" +
               Format(-kRoomFrameHalfWidth) + " to " + Format(kRoomFrameHalfWidth) + ")");
    if (bottom < kRoomFrameBottom - 1e-4f || top > kRoomFrameTop + 1e-4f)
        r.Fail("puts " + std::string(what) + " from y = " + Format(bottom) + " to " + Format(top) + ", outside the room (" +
               Format(kRoomFrameBottom) + " to " + Format(kRoomFrameTop) + ")");
}

std::string ReadGlyph(const ContentReader& r) {
    std::string glyph = r.String();
    if (glyph.empty()) r.Fail("is empty: the part would have no art");
    return glyph;
}

PartRest ReadRest(const ContentReader& r) {
    const std::string rest = r.String();
    if (rest == "floor") return PartRest::Floor;
    if (rest == "shelf") return PartRest::Shelf;
    if (rest == "wall") return PartRest::Wall;
    if (rest == "air") return PartRest::Air;
    // Fail leaves by an exception, which is why no value is returned after it.
    r.Fail(ContentReader::Quote(rest) + " is not one of \"floor\", \"shelf\", \"wall\" or \"air\"");
}

RoomBackdrop ReadBackdrop(const ContentReader& r) {
    RoomBackdrop b;
    b.wall = r.Field("wall").Colour();
    b.floor = r.Field("floor").Colour();
    b.trim = r.Field("trim").Colour();
    // The limits come from the frame: a wall may rise from 1 to 7 units. The frame's bottom is
    // negative, so it is negated below to give a depth of 0.5 to 5.
    b.wallHeight = r.Field("wallHeight").Float(1, kRoomFrameTop);
    b.floorDepth = r.Field("floorDepth").Float(0.5f, -kRoomFrameBottom);
    // Size and position are read only when there is a window, and then both are required.
    // Otherwise the defaults of RoomBackdrop stay.
    if (r.Has("window")) {
        auto window = r.Field("window");
        b.window = window.String();
        if (b.window.empty()) window.Fail("is empty: leave the field out for a wall without one");
        auto size = r.Field("windowSize");
        b.windowSize = size.Float(0.3f, 6);
        auto at = r.Field("windowPosition");
        b.windowPosition = at.Vector2(-20, 20);
        InFrame(at, {b.windowPosition, {b.windowSize / 2, b.windowSize / 2}}, "the window");
    }
    return b;
}

// The room's id is passed in only so that the price fault can name the room.
RoomPartContent ReadPart(const ContentReader& r, const std::string& room) {
    RoomPartContent p;
    p.index = r.Field("index").Int(0, kMax.index);
    auto name = r.Field("name");
    p.name = name.String();
    if (p.name.empty()) name.Fail("is empty");
    auto price = r.Field("price");
    // Read without a range so that zero and negative prices reach the fault below, which explains
    // what such a price would do to the room.
    p.price = price.Int();
    if (p.price <= 0)
        price.Fail("is " + std::to_string(p.price) + " for part " + ContentReader::Quote(p.name) + " of room " + ContentReader::Quote(room) +
                   ": a part that costs no coin is never paid for, so it never pops in and the room never completes");
    if (p.price > kMax.price) price.Fail("must be at most " + std::to_string(kMax.price) + ", is " + std::to_string(p.price));
    p.glyph = ReadGlyph(r.Field("glyph"));
    p.size = r.Field("size").Float(0.3f, 6);
    auto position = r.Field("position");
    // The range of -20 to 20 is only a coarse bound; InFrame then applies the real one, taking the
    // part's size into account.
    p.position = position.Vector2(-20, 20);
    InFrame(position, PartBox(p), "the part");
    auto button = r.Field("button");
    p.button = button.Vector2(-20, 20);
    InFrame(button, ButtonBox(p.button), "the button");
    if (r.Has("tutorial")) p.tutorial = r.Field("tutorial").Bool();
    if (r.Has("rests")) p.rests = ReadRest(r.Field("rests"));
    return p;
}

std::string ReadRoomID(const ContentReader& r) {
    std::string id = r.String();
    if (id.empty()) r.Fail("is empty");
    // The id sits between the completed-room count and the part index in the stored keys: a
    // leading digit would run into the count ("1" + "2A" reads as "12" + "A").
    if (!std::isalpha(static_cast<unsigned char>(id[0])) || static_cast<unsigned char>(id[0]) > 127)
        r.Fail(ContentReader::Quote(id) + " must start with a letter A-Z or a-z");
    // The test against 127 keeps ids to ASCII even under a C locale that counts other bytes as
    // letters.
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) > 127)
            r.Fail(ContentReader::Quote(id) + " holds something that is not a letter or a digit");
    return id;
}

// The first fault ends the room, so the checks further down can rely on everything read before
// them.
RoomContent ReadRoom(const ContentReader& r) {
    RoomContent room;
    room.roomID = ReadRoomID(r.Field("roomID"));
    room.roomNumber = r.Field("roomNumber").Int(1, kMax.roomNumber);
    auto title = r.Field("title");
    room.title = title.String();
    if (room.title.empty()) title.Fail("is empty");
    room.backdrop = ReadBackdrop(r.Field("backdrop"));

    auto parts = r.Field("parts");
    if (parts.Size() == 0) parts.Fail("lists no part: the room could never be completed");
    bool hasTutorialPart = false;
    for (std::size_t i = 0; i < parts.Size(); ++i) {
        auto entry = parts.At(i);
        RoomPartContent part = ReadPart(entry, room.roomID);
        // Comparing with the earlier parts only meets each pair once. No part is skipped without
        // ending the room, so j is also the part's place in the file and parts.At(j) names the
        // right one.
        for (std::size_t j = 0; j < room.parts.size(); ++j) {
            const RoomPartContent& other = room.parts[j];
            if (other.index == part.index)
                entry.Field("index").Fail(std::to_string(part.index) + " is also the index of " + parts.At(j).path() +
                                          ": both parts would share their stored keys");
            if (ButtonBox(part.button).Overlaps(ButtonBox(other.button)))
                entry.Field("button").Fail("overlaps the button of " + parts.At(j).path() + " (" + ContentReader::Quote(other.name) + ")");
        }
        // The Next button covers x from -2.1 to 2.1 and y from -4.9 to -3.5. A purchase button at
        // (0, -3) ends at y = -3.4 and is clear of it; one at (0, -3.2) ends at -3.6 and fails.
        if (ButtonBox(part.button).Overlaps({kRoomNextButtonPosition, kRoomNextButtonSize * 0.5f}))
            entry.Field("button").Fail("overlaps the room's Next button");
        hasTutorialPart |= part.tutorial;
        room.parts.push_back(std::move(part));
    }
    // A bought part stands over the buttons still for sale, which would take their taps.
    for (std::size_t i = 0; i < room.parts.size(); ++i)
        for (std::size_t j = 0; j < room.parts.size(); ++j)
            if (PartBox(room.parts[j]).Overlaps(ButtonBox(room.parts[i].button)))
                parts.At(i).Field("button").Fail("lies under " + (i == j ? std::string("its own part") : "the part " + parts.At(j).path()) +
                                                 " (" + ContentReader::Quote(room.parts[j].name) + ")");

    // Spots and tutorial parts need each other: either one without the other is a fault.
    if (r.Has("tutorialSpots")) {
        auto spots = r.Field("tutorialSpots");
        for (std::size_t i = 0; i < spots.Size(); ++i) {
            auto spot = spots.At(i);
            room.tutorialSpots.push_back(spot.Vector2(-20, 20));
            // Zero half extents make the box a point, so only the spot itself must be in the
            // frame.
            InFrame(spot, {room.tutorialSpots.back(), {0, 0}}, "the spot");
        }
        if (!hasTutorialPart) spots.Fail("are given but no part of the room has \"tutorial\": true, so the pointer would never move on");
        if (room.tutorialSpots.size() < 2)
            spots.Fail("holds " + std::to_string(room.tutorialSpots.size()) +
                       " spots: the pointer needs one to show the button and one to go on to after the tap");
    } else if (hasTutorialPart) {
        // The field is absent, so there is no reader for it to fail on; the room's reader makes
        // the fault under the missing field's name.
        throw r.MemberFault("tutorialSpots", "missing: a part has \"tutorial\": true, so the pointer needs its spots");
    }
    return room;
}

}  // namespace

RoomList ParseRoomList(std::string_view text, const std::string& file) {
    return ReadWholeFile(text, file, [](const ContentReader& root, ContentFaults& faults) { return ReadRoomList(root, faults); });
}

RoomList ReadRoomList(const ContentReader& root, ContentFaults& faults) {
    RoomList list;
    // Carries the reader for the array out of the callback, so that the rooms are read outside the
    // Recover for the field as a whole.
    std::optional<ContentReader> rooms;
    if (!faults.Recover(root, "rooms", [&](const ContentReader& r) {
            if (r.Size() == 0) r.Fail("lists no room");
            rooms = r;
        }))
        return list;
    // Part keys join the room id and the part index with nothing between them, so "A" with part
    // 12 and "A1" with part 2 would share one key.
    std::map<std::string, std::string> keys;  // room id + part index -> path of the part
    for (std::size_t i = 0; i < rooms->Size(); ++i) {
        auto entry = rooms->At(i);
        // A room that fails still counts: the scenes of the ones after it stay where they are.
        faults.Recover(entry, [&] {
            RoomContent room = ReadRoom(entry);
            // Added before the checks across rooms, so a room that fails one of them already holds
            // its place. One that fails inside ReadRoom never gets here and is filled in after the
            // Recover.
            list.rooms.push_back(room);
            // The bound j + 1 leaves out the room just added, which would otherwise match its own
            // id.
            for (std::size_t j = 0; j + 1 < list.rooms.size(); ++j)
                if (list.rooms[j].roomID == room.roomID)
                    entry.Field("roomID").Fail(ContentReader::Quote(room.roomID) + " is also the id of " + rooms->At(j).path());
            for (std::size_t p = 0; p < room.parts.size(); ++p) {
                const std::string key = room.roomID + std::to_string(room.parts[p].index);
                auto part = entry.Field("parts").At(p);
                // emplace keeps the first owner of a key, so the fault can name the part that
                // already has it.
                auto [at, added] = keys.emplace(key, part.path());
                if (!added)
                    part.Field("index").Fail("gives the stored key " + ContentReader::Quote("CURRENT_ROOM<round>" + key) + " of " +
                                             at->second + " as well");
            }
        });
        // The size still equals i only when ReadRoom failed. The default room put in its place has
        // an empty id, which ReadRoomID refuses, so no later room can match it as a duplicate.
        if (list.rooms.size() == i) list.rooms.emplace_back();
    }
    return list;
}

RoomTuning ParseRoomTuning(const ContentReader& section) {
    // Durations must lie above 0 and at most at 10 s. The range is tested by hand because 0 itself
    // is excluded.
    auto seconds = [](const ContentReader& r) {
        const float v = r.Float();
        if (v <= 0) r.Fail("must be greater than 0 s, is " + Format(v));
        if (v > kMax.seconds) r.Fail("must be at most " + Format(kMax.seconds) + " s, is " + Format(v));
        return v;
    };
    RoomTuning t;
    // No field here is guarded by Has, so the section must give them all; the defaults in the
    // structs do not stand in for a missing one.
    t.roomAnimationDuration = seconds(section.Field("roomAnimationDuration"));
    t.targetRotation = section.Field("targetRotation").Vector3(-360, 360);
    // The string is the key looked up in the tuning file, so its spelling can change only together
    // with the file.
    t.targetPostion = section.Field("targetPostion").Vector3(-5, 5);
    t.targetScale = section.Field("targetScale").Vector3(0.1f, 3);
    t.roomRotationAnimationCurve = section.Field("roomRotationAnimationCurve").Curve(kShare);
    t.roomPositionAnimationCurve = section.Field("roomPositionAnimationCurve").Curve(kShare);
    t.roomScaleAnimationCurve = section.Field("roomScaleAnimationCurve").Curve(kShare);
    t.partAnimationDuration = seconds(section.Field("partAnimationDuration"));
    t.partAnimationCurve = section.Field("partAnimationCurve").Curve(kScaleFactor);
    t.button.animationDuration = seconds(section.Field("buttonAnimationDuration"));
    t.button.animationCurve = section.Field("buttonAnimationCurve").Curve(kShare);
    t.button.TextAnimationCurve = section.Field("buttonTextAnimationCurve").Curve(kClampedShare);
    t.tutorial.easing = section.Field("tutorialEasing").Curve(kClampedShare);
    return t;
}

}  // namespace game
