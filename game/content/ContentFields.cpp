#include "game/content/ContentFields.h"

#include <cctype>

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

std::string ReadWord(const ContentReader& r) {
    std::string word = r.String();
    if (word.empty()) r.Fail("is empty");
    if (word.size() > kMaxWordLetters) r.Fail("has more than " + std::to_string(kMaxWordLetters) + " letters");
    for (char& c : word) {
        if (!std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) > 127)
            r.Fail(ContentReader::Quote(word) + " holds something that is not a letter A-Z");
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return word;
}

}  // namespace game
