// Reads designer JSON with the path and the place of every field at hand, so each fault is reported
// as "file:12:26: scenes.firstLevelIndex: expected an integer" instead of a parser's exception. It
// also remembers which keys of each object were asked for, so a key the game never reads (a
// misspelt optional one) is found rather than quietly ignored.
#pragma once

#include <cstdint>
#include <memory>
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

struct ContentDocument;

class ContentReader {
public:
    // Parses the text; bad JSON is a ContentError naming the line and column, and the field when
    // the fault lies in a value (a number too large for any type). A file of nothing but blanks is
    // "empty file".
    static ContentReader Parse(std::string_view text, std::string file);

    // A required member. Field and Has both make `name` a key this object may hold.
    ContentReader Field(std::string_view name) const;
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
    // The keys of a free-form map (names chosen by the designer): all of them are known keys.
    std::vector<std::string> Keys() const;

    [[noreturn]] void Fail(const std::string& problem) const;
    // The fault Fail throws, for a caller that keeps it instead.
    ContentError Fault(const std::string& problem) const;
    // A fault of the member `name` of this object, present or not, placed at the object.
    ContentError MemberFault(std::string_view name, const std::string& problem) const;
    // Names this part in messages as a designer knows it ("Level 23 (levels[21])"), in place of its
    // path; the fields inside it keep their own path after the name.
    void Label(const std::string& name) const;
    // This part could not be read whole: keys inside it that were never asked for are not unknown,
    // only unread.
    void MarkFailed() const;
    void MarkFailed(std::string_view member) const;  // the member of this object of that name
    // The faults of the whole document that do not stop its reading: keys given twice (the parse
    // keeps the last), and, once everything has been read, keys no reader asked for, outside the
    // parts marked failed. Each unknown key names the nearest known key of its object.
    std::vector<ContentError> DoubledKeys() const;
    std::vector<ContentError> UnknownKeys() const;
    // Designer text for a message: in quotes, with anything but printable ASCII written as the
    // JSON file would spell it ("CA\u0000T"), so a message always prints whole and shows the
    // character that is wrong even when it is invisible or looks like a letter.
    static std::string Quote(std::string_view text);
    // Shortest form of a number for a message: 0.5, not 0.500000.
    static std::string Format(float value);
    const std::string& path() const { return path_; }
    const std::string& file() const;

private:
    ContentReader(std::shared_ptr<ContentDocument> document, const nlohmann::json* value, std::string path)
        : document_(std::move(document)), value_(value), path_(std::move(path)) {}
    std::string MemberPath(std::string_view name) const;

    // The readers of one file share its document: the values, where they stand in the text, and
    // which keys have been asked for.
    std::shared_ptr<ContentDocument> document_;
    const nlohmann::json* value_;
    std::string path_;
};

}  // namespace game
