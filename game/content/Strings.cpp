/*
 * Holds the built-in English texts, builds the keys of room texts, fills numbered slots and looks
 * texts up by key. Texts searches the chosen language's table first and the English one after it;
 * a key in neither comes back as itself or as the caller's own English.
 */
#include "game/content/Strings.h"

#include <algorithm>
#include <array>

#include "game/content/Languages.h"

namespace game {
namespace {

// The count must follow the list: more entries than 30 do not compile, while fewer leave blank
// ones at the end.
constexpr std::array<EnglishText, 30> kEnglishTexts{{
    {"level", "Level {0}"},
    {"room", "Room {0}"},
    {kPlayKey, ""},
    {kTutorialCaptionKey, ""},
    {"win.title", "Well spelled!"},
    {"win.next", "Next"},
    {"lose.title", "Out of moves"},
    {"lose.again", "Play again"},
    {"settings.title", "Settings"},
    {"settings.music", "Music"},
    {"settings.sound", "Sound"},
    {"settings.vibration", "Vibration"},
    {"settings.language", "Language"},
    {"settings.analytics", "Analytics"},
    {"settings.on", "On"},
    {"settings.off", "Off"},
    {"settings.close", "Close"},
    {"hint.refused", "Not enough coins"},
    {"hint.earnMore", "Spell words to earn more"},
    {"room.next", "Next"},
    {"room.paid", "{0} of {1}"},
    {"room.complete", "Room complete!"},
    {"room.lastRoom", "That was the last room!"},
    {"room.nextRoom", "Next room: {0}"},
    {"room.nextFromStart", "Next: {0}, from the start"},
    {"levels.allPlayed", "You have played every level!"},
    {"levels.startingOver", "Next: starting again from the first level"},
    // The web page's own notes, over the game when progress cannot be kept.
    {"page.notSaved", "Progress not saved"},
    {"page.storageFull", "This browser's storage is full. Free some space and play on: the game keeps trying."},
    {"page.saveDamaged", "Your old progress is damaged and there is no room for a copy, so nothing is saved over it. Free some space and play "
                         "on: the game keeps trying."},
}};

}  // namespace

std::span<const EnglishText> EnglishTexts() { return kEnglishTexts; }

std::string RoomTitleKey(std::string_view roomID) { return "room." + std::string(roomID) + ".title"; }
// The dots keep id and index apart: "A" with part 12 gives "room.A.part.12", "A1" with part 2
// "room.A1.part.2".
std::string RoomPartKey(std::string_view roomID, int32_t index) { return "room." + std::string(roomID) + ".part." + std::to_string(index); }

std::string FillSlots(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '}') {
            const auto slot = static_cast<std::size_t>(text[i + 1] - '0');
            // A slot without a value is dropped. Values are not scanned again, so a "{0}" inside
            // one stays as it is, and so does "{10}" in the text.
            if (slot < values.size()) out += values.begin()[slot];
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The highest slot number plus one, not the number of slots: "{1} {1}" gives 2.
int SlotCount(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '{' && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '}') count = std::max(count, text[i + 1] - '0' + 1);
    return count;
}

float FittedFontSize(std::string_view text, float fontSize, float width) {
    constexpr float kLetterShare = 0.62f;
    std::size_t letters = 0;
    for (char c : text) letters += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;  // UTF-8 lead bytes
    // An estimate from the letter count: 20 letters at size 1 come to 12.4, so a width of 6.2
    // halves the size.
    const float wide = static_cast<float>(letters) * kLetterShare * fontSize;
    return wide > width ? fontSize * width / wide : fontSize;
}

// Keeps pointers into the tables, so these must outlive the object.
Texts::Texts(const StringTables& tables, std::string_view language) : language_(language) {
    if (auto own = tables.find(language_); own != tables.end()) own_ = &own->second;
    if (auto english = tables.find(std::string(kEnglish)); english != tables.end()) english_ = &english->second;
}

const std::string* Texts::Find(std::string_view key) const {
    // Stored first because it serves both as the key for the search and as the text operator()
    // returns on a miss. An entry with an empty text counts as found.
    unknown_ = key;
    for (const StringTable* table : {own_, english_}) {
        if (!table) continue;
        if (auto it = table->find(unknown_); it != table->end()) return &it->second;
    }
    return nullptr;
}

const std::string& Texts::operator()(std::string_view key) const {
    const std::string* text = Find(key);
    // On a miss the reference is to unknown_, which the next lookup overwrites; copy the text to
    // keep it.
    return text ? *text : unknown_;
}

std::string Texts::Or(std::string_view key, std::string_view english) const {
    const std::string* text = Find(key);
    return text ? *text : std::string(english);
}

}  // namespace game
