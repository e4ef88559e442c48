/*
 * Reads single values through a ContentReader and refuses those outside their range. The checks
 * run in sequence and rely on Fail throwing, so a value that reaches a return has passed them all.
 */
#include "game/content/ContentFields.h"

#include <cctype>

namespace game {

float ReadSeconds(const ContentReader& r, float min) {
    const float v = r.Float();
    // Tested apart from `min` for a clearer message: with a minimum of 0.5, -1 is called negative
    // and 0.2 too short.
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
    // Comes before At, so a list of one or three numbers is refused as a whole.
    if (r.Size() != 2) r.Fail("expected [x, y]");
    return {ReadPositive(r.At(0)), ReadPositive(r.At(1))};
}

int32_t ReadOrder(const ContentReader& r) { return r.Int(-kMaxOrder, kMaxOrder); }

engine::Vector2 ReadPoint(const ContentReader& r) { return r.Vector2(-100, 100); }

std::string ReadWord(const ContentReader& r) {
    const std::string text = r.String();
    if (text.empty()) r.Fail("is empty");
    std::string word;
    std::size_t letters = 0;
    // Counts letters, while `i` moves by bytes: "äb" is three bytes, two letters, and becomes
    // "ÄB".
    for (std::size_t i = 0; i < text.size(); ++letters) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The test below 128 keeps out high bytes that some locales count as letters.
        if (std::isalpha(c) && c < 128) {
            word += static_cast<char>(std::toupper(c));
            ++i;
            continue;
        }
        // Ä Ö Ü and Ñ, the cards of their own some languages deal (docs/letters.md), in either case:
        // UTF-8 C3 84/A4, C3 96/B6, C3 9C/BC, C3 91/B1.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // Clearing bit 0x20 folds the case: A4 becomes 84, and 84 stays. A C3 at the very end gets
        // 0 here and is refused.
        const unsigned char upper = static_cast<unsigned char>(next & ~0x20);
        if (c != 0xC3 || (upper != 0x84 && upper != 0x96 && upper != 0x9C && upper != 0x91))
            r.Fail(ContentReader::Quote(text) + " holds something that is not a letter A-Z, Ä, Ö, Ü or Ñ");
        word += static_cast<char>(c);
        word += static_cast<char>(upper);
        i += 2;
    }
    if (letters > kMaxWordLetters) r.Fail("has more than " + std::to_string(kMaxWordLetters) + " letters");
    return word;
}

}  // namespace game
