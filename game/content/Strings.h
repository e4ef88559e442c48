// The texts the player reads, in every language the game speaks. Each text has a key; English is
// the design's own wording (kEnglishTexts, with the web page's notes, and the texts the designer
// writes in the content: the play control, the tutorial's line, the rooms' titles and their parts'
// names), the other languages come from their strings tables in the content
// (content/lang/<code>/strings.json). Numbers and names go in through slots, "{0}" and "{1}", so
// each language puts them where its sentence wants them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace game {

struct EnglishText {
    std::string_view key;
    std::string_view text;
};

// Every key of every table but the rooms' (below), with its English text; "play" and
// "tutorial.caption" are left empty here, as their English comes from the content (tuning.json,
// tutorial.json).
std::span<const EnglishText> EnglishTexts();
inline constexpr std::string_view kPlayKey = "play", kTutorialCaptionKey = "tutorial.caption";

// The keys of a room's title and of its parts' names (English: rooms.json), by the room's id and
// the part's index, which stay as they are when the English wording changes: "room.Living.title",
// "room.Living.part.3".
std::string RoomTitleKey(std::string_view roomID);
std::string RoomPartKey(std::string_view roomID, int32_t index);

// One language's texts by key.
using StringTable = std::map<std::string, std::string>;
// Every language's table by its code, English ("en") among them.
using StringTables = std::map<std::string, StringTable>;

// The slots a text fills: "{0}" and "{1}" stand for the first and the second value; any other
// brace is written as it stands.
std::string FillSlots(std::string_view text, std::initializer_list<std::string_view> values);
// The highest slot a text uses, plus one: 0 for a text without slots.
int SlotCount(std::string_view text);

// The font size at which `text` fits `width` reference pixels, at most `fontSize`. A rough measure
// (a bold letter is about 0.62 of the size wide), so that a translation longer than the English is
// set smaller rather than run past its button.
float FittedFontSize(std::string_view text, float fontSize, float width);

// One language's view of the tables: a key its table lacks reads as English (a checked content
// lacks none), and an unknown key reads as itself, so a slip shows on screen rather than crashing.
class Texts {
public:
    Texts(const StringTables& tables, std::string_view language);

    const std::string& operator()(std::string_view key) const;
    std::string Format(std::string_view key, std::initializer_list<std::string_view> values) const {
        return FillSlots((*this)(key), values);
    }
    // The text of `key`, or `english` where no table holds the key: a room's texts in content put
    // together in code, not read, which carries its English alone.
    std::string Or(std::string_view key, std::string_view english) const;
    const std::string& language() const { return language_; }

private:
    // The text of `key` in the own table, else in English; none when neither holds it.
    const std::string* Find(std::string_view key) const;

    const StringTable* own_ = nullptr;
    const StringTable* english_ = nullptr;
    std::string language_;
    mutable std::string unknown_;
};

}  // namespace game
