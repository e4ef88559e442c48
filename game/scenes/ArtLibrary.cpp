#include "game/scenes/ArtLibrary.h"

#include <array>

#include "game/scenes/Palette.h"

namespace game {
namespace {

using Shape = engine::Sprite::Shape;
using Fill = engine::Sprite::FillMethod;

// A soft drop shadow in the ink colour: everything that sits on the paper casts the same one.
constexpr engine::Color kDropShadow{palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.22f};
constexpr engine::Color kRim{palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.18f};
constexpr engine::Color kSolvedRim{1, 1, 1, 0.85f};
constexpr std::string_view kCoinGlyph = "\U0001FA99";
// The settings switches: teal with the thing itself while on, a pale grey with it crossed out
// while off; the two differ in lightness too (about 2:1), not in hue alone.
constexpr engine::Color kSwitchOn = palette::kTeal;
constexpr engine::Color kSwitchOff{0.86f, 0.85f, 0.87f, 1};

struct Art {
    std::string_view name;
    Shape shape;
    float cornerRadius;
    engine::Color outline;
    float outlineWidth;
    engine::Color shadow;
    engine::Vector2 shadowOffset;
    std::string_view glyph;
    engine::Color tint = {1, 1, 1, 1};
    Fill fill = Fill::Horizontal;
    float shadowSoftness = 0.04f;
    float glyphScale = 0.62f;
};

constexpr engine::Color kNone{0, 0, 0, 0};
constexpr engine::Vector2 kDrop{0, -0.06f};
constexpr engine::Vector2 kSmallDrop{0, -0.035f};

// Icons are round badges in the button's colour with an emoji on them.
constexpr Art Icon(std::string_view name, std::string_view glyph) {
    return {name, Shape::Circle, 0, kRim, 0.04f, kDropShadow, kSmallDrop, glyph};
}
// A switch's badge carries its own colour, so one sprite change shows the state in icon and colour.
constexpr Art Switch(std::string_view name, std::string_view glyph, bool on) {
    Art art = Icon(name, glyph);
    art.tint = on ? kSwitchOn : kSwitchOff;
    return art;
}

constexpr std::array kArt{
    Art{"rounded_button", Shape::RoundedRectangle, 0.5f, kRim, 0.04f, kDropShadow, kDrop, {}},
    Art{"rounded_card", Shape::RoundedRectangle, 0.08f, kRim, 0.006f, kDropShadow, {0, -0.02f}, {}},
    Art{"rounded_bar", Shape::RoundedRectangle, 0.5f, kNone, 0, kNone, {}, {}},
    Art{"rounded_panel", Shape::RoundedRectangle, 0.12f, kRim, 0.01f, kDropShadow, {0, -0.03f}, {}},
    // Letter cards on the board and the bubbles that fill as words are spelled.
    Art{"card", Shape::RoundedRectangle, 0.16f, kRim, 0.03f, kDropShadow, kDrop, {}},
    Art{"bubble", Shape::Circle, 0, kRim, 0.05f, kDropShadow, kSmallDrop, {}},
    // A progress bubble's socket sits in the paper; the filled bubble pops out of it.
    Art{"bubble_empty", Shape::Circle, 0, kRim, 0.08f, kNone, {}, {}},
    Art{"bubble_filled", Shape::Circle, 0, kRim, 0.05f, kDropShadow, kSmallDrop, {}},
    // The board's clues sit on a pale disc beside their word; a solved word's badge spells it over
    // the gathered cards.
    Art{"clue_disc", Shape::Circle, 0, kRim, 0.05f, kNone, {}, {}},
    Art{"solved_badge", Shape::RoundedRectangle, 0.5f, kSolvedRim, 0.06f, kDropShadow, kDrop, {}},
    Art{"hint_pointer", Shape::Glyph, 0, kNone, 0, kNone, {}, "\U0001F446"},
    // The tutorial's guide hand points left from beside a column, so it covers no other card of it.
    Art{"tutorial_pointer", Shape::Glyph, 0, kNone, 0, kNone, {}, "\U0001F448"},
    Art{"circle", Shape::Circle, 0, kNone, 0, kNone, {}, {}},
    // Flat colour, for the walls and floors of rooms.
    Art{"plain", Shape::Rectangle, 0, kNone, 0, kNone, {}, {}},
    // A soft shadow in a room: a blurred twin under the shape widens it and fades its edge out.
    // The renderer's alpha gives its darkness, for both.
    Art{"soft_shadow", Shape::Circle, 0, kNone, 0, palette::kInk, {}, {}, {1, 1, 1, 1}, Fill::Horizontal, 0.9f},
    // A wall shelf's plank, with the shade of its front edge and a drop shadow on the wall.
    Art{"shelf", Shape::RoundedRectangle, 0.3f, kRim, 0.2f, kDropShadow, {0, -0.4f}, {}},
    Art{"nail", Shape::Circle, 0, kRim, 0.2f, kDropShadow, kSmallDrop, {}},
    Art{"ring", Shape::Circle, 0, kNone, 0, kNone, {}, {}, {1, 1, 1, 1}, Fill::Radial},
    // One coin picture everywhere: the balance's and the flying coins fill their boxes with it, the
    // price tags' and the win panel's sit in theirs with room around, as icons do.
    Art{"coin", Shape::Glyph, 0, kNone, 0, kNone, {}, kCoinGlyph, {1, 1, 1, 1}, Fill::Horizontal, 0.04f, 0.96f},
    Art{"icon_coin", Shape::Glyph, 0, kNone, 0, kNone, {}, kCoinGlyph},
    Icon("icon_gear", "\u2699\uFE0F"),
    // The settings switches, on and off (their buttons are white, so the badge's colour shows).
    Switch("icon_sound_on", "\U0001F50A", true),
    Switch("icon_sound_off", "\U0001F507", false),      // the speaker crossed out
    Switch("icon_music_on", "\U0001F3B5", true),
    Switch("icon_music_off", "\U0001F515", false),      // the bell crossed out
    Switch("icon_vibration_on", "\U0001F4F3", true),
    Switch("icon_vibration_off", "\U0001F4F5", false),  // the phone crossed out
    Switch("icon_analytics_on", "\U0001F4CA", true),
    Switch("icon_analytics_off", "\U0001F6AB", false),  // the no-entry sign
    Switch("icon_language", "\U0001F310", true),          // the globe: the language row, never off
    Icon("icon_hint", "\U0001F4A1"),
    Icon("icon_play", "\u25B6\uFE0F"),
    Icon("icon_home", "\U0001F3E0"),
};

const Art* Find(std::string_view name) {
    for (const Art& art : kArt)
        if (art.name == name) return &art;
    return nullptr;
}

}  // namespace

bool ArtLibrary::Knows(std::string_view name) { return Find(name) != nullptr; }

engine::Sprite ArtLibrary::Describe(const std::string& name) {
    engine::Sprite sprite;
    sprite.name = name;
    if (const Art* art = Find(name)) {
        sprite.shape = art->shape;
        sprite.cornerRadius = art->cornerRadius;
        sprite.outlineColor = art->outline;
        sprite.outlineWidth = art->outlineWidth;
        sprite.shadowColor = art->shadow;
        sprite.shadowOffset = art->shadowOffset;
        sprite.glyph = std::string(art->glyph);
        sprite.tint = art->tint;
        sprite.fillMethod = art->fill;
        sprite.shadowSoftness = art->shadowSoftness;
        sprite.glyphScale = art->glyphScale;
        return sprite;
    }
    std::string_view n = name;
    if (n.starts_with("icon_")) {
        sprite.shape = Shape::Circle;
    } else if (n.starts_with("rounded_")) {
        sprite.shape = Shape::RoundedRectangle;
        sprite.cornerRadius = 0.2f;
    }
    return sprite;
}

}  // namespace game
