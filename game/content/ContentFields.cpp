#include "game/content/ContentFields.h"

#include "game/content/WordLevel.h"

namespace game {

float ReadSeconds(const ContentReader& r, float min) {
    const float v = r.Float();
    if (v < 0) r.Fail("must not be negative");
    if (v < min) r.Fail("must be at least " + ContentReader::Format(min) + " s");
    if (v > kMaxSeconds) r.Fail("must be at most " + ContentReader::Format(kMaxSeconds) + " s");
    return v;
}

float ReadPositiveSeconds(const ContentReader& r) {
    const float v = ReadSeconds(r);
    if (v <= 0) r.Fail("must be greater than 0");
    return v;
}

float ReadPositive(const ContentReader& r) {
    const float v = r.Float();
    if (v <= 0) r.Fail("must be greater than 0");
    if (v > kMaxUnits) r.Fail("must be at most " + ContentReader::Format(kMaxUnits));
    return v;
}

engine::Vector2 ReadPositiveVec2(const ContentReader& r) {
    if (r.Size() != 2) r.Fail("expected [x, y]");
    return {ReadPositive(r.At(0)), ReadPositive(r.At(1))};
}

int32_t ReadOrder(const ContentReader& r) { return r.Int(-kMaxOrder, kMaxOrder); }

engine::Vector2 ReadPoint(const ContentReader& r) { return r.Vector2(-100, 100); }

namespace {

void AppendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

char16_t CardCapital(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    // Latin-1's small letters stand 0x20 above their capitals, but for the division sign, and ß
    // and ÿ, whose capitals lie elsewhere: they have none on a card.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
    return c;
}

std::string ReadWord(const ContentReader& r, std::u16string_view ownLetters) {
    const std::string text = r.String();
    if (text.empty()) r.Fail("is empty");
    const std::u16string letters = BoardLetters(text);
    if (letters.size() > kMaxWordLetters) r.Fail("has more than " + std::to_string(kMaxWordLetters) + " letters");
    std::string word;
    for (char16_t c : letters) {
        if (c == u'ß') r.Fail(ContentReader::Quote(text) + " holds \\u00df (sharp s), which has no capital card: write it SS");
        const char16_t capital = CardCapital(c);
        const bool own = ownLetters.find(capital) != std::u16string_view::npos;
        if (!(capital >= u'A' && capital <= u'Z') && !own) {
            std::string known = "A-Z";
            for (char16_t o : ownLetters) AppendUtf8(known += ' ', o);
            r.Fail(ContentReader::Quote(text) + " holds something that is not a letter " + known +
                   (capital >= 0xC0 && capital <= 0xDE ? ": fold an accented letter to its base letter" : ""));
        }
        AppendUtf8(word, capital);
    }
    return word;
}

}  // namespace game
