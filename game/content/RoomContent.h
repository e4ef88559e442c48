// The designer data of content/rooms.json (the rooms in visit order, their backdrops, parts and
// prices) and of the "room" section of content/tuning.json (the room's timings and curves).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace game {

class ContentFaults;
class ContentReader;

// What a part rests on, so that nothing floats: the floor, a shelf drawn under it on the wall, a
// nail on the wall it hangs from, or nothing at all for what flies (a bird in a garden's sky).
enum class PartRest : int32_t { Floor, Shelf, Wall, Air };

// One part of a room and its purchase button. Positions are world units in the room's own frame:
// x from -5.4 (left edge of the screen) to 5.4, y from the room's floor line (0) upwards.
struct RoomPartContent {
    int32_t index = 0;        // unique within its room; part of the stored keys
    int32_t price = 1;        // full price in coins, at least 1
    std::string name;         // for people: "sofa"
    std::string glyph;        // the part's art: one emoji ("🛋️")
    engine::Vector2 position{};  // where the part stands
    float size = 1.5f;           // height of the glyph, world units
    engine::Vector2 button{};    // where its purchase button sits
    bool tutorial = false;       // a tap on its button advances the room tutorial
    PartRest rests = PartRest::Floor;  // "rests" in the file: "floor", "shelf", "wall" or "air"
    bool operator==(const RoomPartContent&) const = default;
};

// The room's picture behind its parts: a wall above the floor line and a floor below it.
struct RoomBackdrop {
    engine::Color wall{0.95f, 0.88f, 0.78f, 1};
    engine::Color floor{0.72f, 0.55f, 0.4f, 1};
    engine::Color trim{0.55f, 0.4f, 0.3f, 1};  // the skirting line between them
    float wallHeight = 7;   // world units above the floor line
    float floorDepth = 3;   // world units below it
    std::string window;     // optional decoration glyph on the wall, drawn always ("🪟"); empty for none
    engine::Vector2 windowPosition{0, 4.6f};  // where the designer left the wall free for it
    float windowSize = 2;                     // height of the window glyph, world units
    bool operator==(const RoomBackdrop&) const = default;
};

struct RoomContent {
    std::string roomID;       // part of the stored keys: letters and digits only
    int32_t roomNumber = 1;   // the room's number in the analytics events
    std::string title;        // for people: "Living room"
    RoomBackdrop backdrop;
    std::vector<RoomPartContent> parts;  // at least one
    // Room tutorial spots (world units, the room's frame), in the order the pointer visits them:
    // none, or at least two. Only the first room carries them.
    std::vector<engine::Vector2> tutorialSpots;
    bool operator==(const RoomContent&) const = default;
};

// What a room scene shows, in its own frame: the screen's width, from the Next button and the bar
// below the floor up to the top of the wall. Content is held to it; the builder draws in it.
inline constexpr float kRoomFrameHalfWidth = 5.4f;
inline constexpr float kRoomFrameBottom = -5, kRoomFrameTop = 7;
inline constexpr engine::Vector2 kPurchaseButtonSize{1.3f, 0.8f};
inline constexpr engine::Vector2 kRoomNextButtonPosition{0, -4.2f};
inline constexpr engine::Vector2 kRoomNextButtonSize{4.2f, 1.4f};

struct RoomList {
    std::vector<RoomContent> rooms;  // in visit order: room k is scene firstRoomIndex + k
    bool operator==(const RoomList&) const = default;
};

// The completion swing of the room model and a part's pop-in: what the room manager keeps.
struct RoomMotionTuning {
    // The completion swing.
    float roomAnimationDuration = 1.2f;
    engine::Vector3 targetRotation{0, 12, 0};
    engine::Vector3 targetPostion{0, 0.4f, 0};
    engine::Vector3 targetScale{1.08f, 1.08f, 1};
    engine::AnimationCurve roomRotationAnimationCurve;
    engine::AnimationCurve roomPositionAnimationCurve;
    engine::AnimationCurve roomScaleAnimationCurve;
    // A part's pop-in.
    float partAnimationDuration = 0.45f;
    engine::AnimationCurve partAnimationCurve;
    bool operator==(const RoomMotionTuning&) const = default;
};

// The purchase button's shrink-away and price pulse, under the button's names ("buttonAnimationDuration",
// "buttonAnimationCurve" and "buttonTextAnimationCurve" in the file): what each button keeps.
struct PurchaseButtonTuning {
    float animationDuration = 0.35f;
    engine::AnimationCurve animationCurve;
    engine::AnimationCurve TextAnimationCurve;
    bool operator==(const PurchaseButtonTuning&) const = default;
};

// The room tutorial pointer's glide ("tutorialEasing" in the file): what the room tutorial keeps.
struct RoomTutorialTuning {
    engine::AnimationCurve easing;
    bool operator==(const RoomTutorialTuning&) const = default;
};

// Timings and curves of a room scene (tuning.json, section "room"), one part per component.
struct RoomTuning : RoomMotionTuning {
    PurchaseButtonTuning button;
    RoomTutorialTuning tutorial;
    bool operator==(const RoomTuning&) const = default;
};

// Throws ContentError naming the file, the room and the field.
RoomList ParseRoomList(std::string_view text, const std::string& file);
// The same on a parsed file, keeping the faults: each room is read on its own.
RoomList ReadRoomList(const ContentReader& root, ContentFaults& faults);
RoomTuning ParseRoomTuning(const ContentReader& section);

}  // namespace game
