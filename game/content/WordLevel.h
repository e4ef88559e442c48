// One word level's layout: its words, each a row or a column at a world position.
//
// `position` is the world position of the word's collection: the centre of the word, halfway
// between the centres of its first and its last card slot. Cards are dealt from there and gathered
// back into it when the word is solved. A row runs left to right along +x in steps of the board
// content's `collection.rowSpacing`; a column runs top to bottom along -y in steps of
// `collection.columnSpacing`. Words are UTF-8; the board shows one card per UTF-16 code unit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "game/content/BoardContent.h"

namespace game {

struct WordSlot {
    std::string word;
    bool vertical = false;
    engine::Vector2 position{};
    // The picture that tells the player which word the slot wants: one emoji ("🐦" for BIRD);
    // empty for none.
    std::string clue{};
    bool operator==(const WordSlot&) const = default;
};

struct WordLevel {
    std::vector<WordSlot> words;
    std::string theme{};  // a line over the board ("In the garden"); empty for none
    bool operator==(const WordLevel&) const = default;
};

// The word as the board spells it, one UTF-16 code unit per card. Bytes that are not valid UTF-8
// become U+FFFD.
inline std::u16string BoardLetters(std::string_view utf8) {
    std::u16string out;
    std::size_t i = 0;
    auto continuation = [&](std::size_t k) { return k < utf8.size() && (static_cast<unsigned char>(utf8[k]) & 0xC0) == 0x80; };
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0;
        for (std::size_t k = 1; valid && k < length; ++k) valid = continuation(i + k);
        char32_t c = 0xFFFD;
        if (valid) {
            c = length == 1 ? lead : lead & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        }
        i += valid ? length : 1;
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// The collection's layout data for a word of `letters` cards: slot i lies at
// position + startOffset + (i + 1) * cardsOffset.
struct SlotOffsets {
    engine::Vector2 startOffset;
    engine::Vector2 cardsOffset;
};

inline SlotOffsets SlotOffsetsFor(std::size_t letters, bool vertical, const BoardContent& content) {
    const engine::Vector2 step = vertical ? engine::Vector2{0, -content.collection.columnSpacing}
                                          : engine::Vector2{content.collection.rowSpacing, 0};
    return {step * (-(static_cast<float>(letters) + 1) / 2), step};
}

// The world centre of every card slot of the word, first letter first.
inline std::vector<engine::Vector2> CardSlots(const WordSlot& slot, const BoardContent& content) {
    const std::size_t letters = BoardLetters(slot.word).size();
    const SlotOffsets offsets = SlotOffsetsFor(letters, slot.vertical, content);
    std::vector<engine::Vector2> out;
    engine::Vector2 at = slot.position + offsets.startOffset;
    for (std::size_t i = 0; i < letters; ++i) {
        at = at + offsets.cardsOffset;
        out.push_back(at);
    }
    return out;
}

}  // namespace game
