// Reads designer JSON with the path of every field at hand, so each fault is reported as
// "file: scenes.firstLevelIndex: expected an integer" instead of a parser's exception.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/math/Vector.h"

#include "game/content/ContentError.h"

namespace game {

// What a curve's values mean bounds them. Times always lie in [0, 1]: the game reads every curve
// at the progress of its animation (or the place of a card in its word).
struct CurveBounds {
    float minValue;
    float maxValue;
};

// The bounds most curves share. A share of the way from start to end may overshoot somewhat; far
// more flings what it moves across the screen or blows it up over its neighbours.
inline constexpr CurveBounds kShare{-1, 2};
// Shares the game clamps to [0, 1] anyway: a value outside would only seem to do something.
inline constexpr CurveBounds kClampedShare{0, 1};
// Sideways bow of a swap flight, in world units: a few cards' width at most.
inline constexpr CurveBounds kBow{-3, 3};
// Seconds before a card of a solved word starts its wave; the word closes after its last card's.
inline constexpr CurveBounds kWaveDelay{0, 3};
// A pop-in's scale factor: below 0 the object would turn inside out, far above 1 it covers its
// neighbours.
inline constexpr CurveBounds kScaleFactor{0, 2};

class ContentReader {
public:
    // Parses the text; bad JSON is a ContentError naming the line and column, and the field when
    // the fault lies in a value (a number too large for any type).
    static ContentReader Parse(std::string_view text, std::string file);

    ContentReader Field(std::string_view name) const;  // a required member
    bool Has(std::string_view name) const;
    ContentReader At(std::size_t index) const;
    std::size_t Size() const;  // elements of a required array

    int32_t Int() const;
    int32_t Int(int32_t min, int32_t max) const;
    float Float() const;
    float Float(float min, float max) const;
    bool Bool() const;
    std::string String() const;
    // [x, y] and [x, y, z], each number within [min, max].
    engine::Vector2 Vector2(float min = -1e6f, float max = 1e6f) const;
    engine::Vector3 Vector3(float min = -1e6f, float max = 1e6f) const;
    // [r, g, b, a], each within [0, 1].
    engine::Color Colour() const;
    // A list of keys, each [time, value] or [time, value, inTangent, outTangent], with the values
    // within `bounds` at the keys and, whatever the tangents, between them.
    engine::AnimationCurve Curve(CurveBounds bounds) const;
    bool IsObject() const { return value_->is_object(); }
    std::vector<std::string> Keys() const;

    [[noreturn]] void Fail(const std::string& problem) const;
    // Designer text for a message: in quotes, with anything but printable ASCII written as the
    // JSON file would spell it ("CA\u0000T"), so a message always prints whole and shows the
    // character that is wrong even when it is invisible or looks like a letter.
    static std::string Quote(std::string_view text);
    // Shortest form of a number for a message: 0.5, not 0.500000.
    static std::string Format(float value);
    const std::string& path() const { return path_; }
    const std::string& file() const { return *file_; }

private:
    ContentReader(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* value, std::shared_ptr<const std::string> file,
                  std::string path)
        : root_(std::move(root)), value_(value), file_(std::move(file)), path_(std::move(path)) {}

    std::shared_ptr<const nlohmann::json> root_;  // keeps value_ alive
    const nlohmann::json* value_;
    std::shared_ptr<const std::string> file_;
    std::string path_;
};

}  // namespace game
