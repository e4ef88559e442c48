#include "game/content/ContentReader.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace game {
namespace {

// Anything but printable ASCII as a JSON escape of its code point, bytes that are no UTF-8 at all
// as \xNN; inside quotes, the quote and the backslash too.
std::string Escaped(std::string_view text, bool quoted = false) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    auto unit = [&](uint32_t u) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (quoted && (lead == '"' || lead == '\\')) {
            out += '\\';
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        if (lead >= 0x20 && lead < 0x7F) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && i + length <= text.size();
        uint32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3Fu);
        }
        if (!valid) {
            out += "\\x";
            out += kHex[lead >> 4];
            out += kHex[lead & 15];
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
        i += length;
    }
    return out;
}

// Builds the document while keeping track of where it is, so that a fault the parser finds in a
// value (a number beyond the range of any type) names that value's field like any other fault.
class DocumentBuilder {
public:
    using json = nlohmann::json;

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(json::number_integer_t v) { return Put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Put(v); }
    bool string(json::string_t& v) { return Put(std::move(v)); }
    bool binary(json::binary_t&) { return false; }  // text JSON has none
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& name) {
        open_.back().key = std::move(name);
        open_.back().keyRead = true;
        return true;
    }

    bool parse_error(std::size_t, const std::string& token, const json::exception& e) {
        if (dynamic_cast<const json::out_of_range*>(&e)) {
            field_ = ValuePath();
            problem_ = "the number " + Escaped(token) + " is too large for any field";
        } else {
            field_ = open_.empty() ? "" : open_.back().path;
            problem_ = "not valid JSON (" + Escaped(e.what()) + ")";
        }
        return false;
    }

    json& document() { return document_; }
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }

private:
    struct Container {
        json* value;
        std::string path;
        std::string key;  // of the member being read, in an object
        bool keyRead = false;
    };

    // The path of the value being read now.
    std::string ValuePath() const {
        if (open_.empty()) return "";
        const Container& c = open_.back();
        if (c.value->is_array()) return c.path + "[" + std::to_string(c.value->size()) + "]";
        if (!c.keyRead) return c.path;
        const std::string name = Escaped(c.key);
        return c.path.empty() ? name : c.path + "." + name;
    }

    json* Insert(json&& v) {
        if (open_.empty()) {
            document_ = std::move(v);
            return &document_;
        }
        Container& c = open_.back();
        if (c.value->is_array()) {
            c.value->push_back(std::move(v));
            return &c.value->back();
        }
        c.keyRead = false;
        json& member = (*c.value)[c.key];
        member = std::move(v);
        return &member;
    }

    bool Put(json&& v) {
        Insert(std::move(v));
        return true;
    }

    bool Open(json&& container) {
        std::string path = ValuePath();
        // Only the innermost container grows while it is open, so the pointers to the outer ones hold.
        open_.push_back({Insert(std::move(container)), std::move(path), {}, false});
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    json document_;
    std::vector<Container> open_;
    std::string field_, problem_;
};

}  // namespace

ContentReader ContentReader::Parse(std::string_view text, std::string file) {
    auto name = std::make_shared<const std::string>(std::move(file));
    DocumentBuilder builder;
    if (!nlohmann::json::sax_parse(text, &builder)) throw ContentError(*name, builder.field(), builder.problem());
    auto root = std::make_shared<const nlohmann::json>(std::move(builder.document()));
    const nlohmann::json* value = root.get();
    return ContentReader(root, value, name, "");
}

std::string ContentReader::Quote(std::string_view text) { return "\"" + Escaped(text, true) + "\""; }

// As a stream writes a float by default (six significant digits), without a stream: one
// ostringstream pulls a locale library into the web build.
std::string ContentReader::Format(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void ContentReader::Fail(const std::string& problem) const { throw ContentError(*file_, path_, problem); }

ContentReader ContentReader::Field(std::string_view name) const {
    const std::string segment = Escaped(name);
    std::string path = path_.empty() ? segment : path_ + "." + segment;
    if (!value_->is_object()) Fail("expected an object");
    auto it = value_->find(name);
    if (it == value_->end()) throw ContentError(*file_, path, "missing");
    return ContentReader(root_, &*it, file_, std::move(path));
}

bool ContentReader::Has(std::string_view name) const { return value_->is_object() && value_->contains(name); }

std::size_t ContentReader::Size() const {
    if (!value_->is_array()) Fail("expected a list");
    return value_->size();
}

ContentReader ContentReader::At(std::size_t index) const {
    if (!value_->is_array()) Fail("expected a list");
    if (index >= value_->size()) Fail("has no element " + std::to_string(index));
    return ContentReader(root_, &(*value_)[index], file_, path_ + "[" + std::to_string(index) + "]");
}

int32_t ContentReader::Int() const {
    constexpr const char* kOutOfRange = "is outside the 32-bit integer range";
    if (value_->is_number_integer() && !value_->is_number_unsigned()) {
        auto v = value_->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) Fail(kOutOfRange);
        return static_cast<int32_t>(v);
    }
    if (value_->is_number_unsigned()) {
        if (value_->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Fail(kOutOfRange);
        return static_cast<int32_t>(value_->get<uint64_t>());
    }
    if (value_->is_number_float()) {
        // Written with an exponent or a fraction (1e10, 4.0), or too long for 64 bits.
        const double v = value_->get<double>();
        if (v != std::trunc(v)) Fail("expected an integer, is a fraction");
        if (std::fabs(v) > std::numeric_limits<int32_t>::max()) Fail(kOutOfRange);
        Fail("expected an integer written without a fraction or an exponent");
    }
    Fail("expected an integer");
}

int32_t ContentReader::Int(int32_t min, int32_t max) const {
    int32_t v = Int();
    if (v < min || v > max) Fail("must lie between " + std::to_string(min) + " and " + std::to_string(max) + ", is " + std::to_string(v));
    return v;
}

float ContentReader::Float() const {
    if (!value_->is_number()) Fail("expected a number");
    double v = value_->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) Fail("is too large for a 32-bit float");
    return static_cast<float>(v);
}

float ContentReader::Float(float min, float max) const {
    float v = Float();
    if (v < min || v > max) Fail("must lie between " + Format(min) + " and " + Format(max) + ", is " + Format(v));
    return v;
}

bool ContentReader::Bool() const {
    if (!value_->is_boolean()) Fail("expected true or false");
    return value_->get<bool>();
}

std::string ContentReader::String() const {
    if (!value_->is_string()) Fail("expected a string");
    return value_->get<std::string>();
}

engine::Vector2 ContentReader::Vector2(float min, float max) const {
    if (Size() != 2) Fail("expected [x, y]");
    return {At(0).Float(min, max), At(1).Float(min, max)};
}

engine::Vector3 ContentReader::Vector3(float min, float max) const {
    if (Size() != 3) Fail("expected [x, y, z]");
    return {At(0).Float(min, max), At(1).Float(min, max), At(2).Float(min, max)};
}

engine::Color ContentReader::Colour() const {
    if (Size() != 4) Fail("expected [r, g, b, a]");
    return {At(0).Float(0, 1), At(1).Float(0, 1), At(2).Float(0, 1), At(3).Float(0, 1)};
}

engine::AnimationCurve ContentReader::Curve(CurveBounds bounds) const {
    const std::size_t n = Size();
    if (n == 0) Fail("has no keys");
    std::vector<engine::Keyframe> keys;
    for (std::size_t i = 0; i < n; ++i) {
        const ContentReader key = At(i);
        const std::size_t parts = key.Size();
        if (parts != 2 && parts != 4) key.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
        engine::Keyframe k{key.At(0).Float(0, 1), key.At(1).Float(bounds.minValue, bounds.maxValue)};
        if (parts == 4) {
            k.inTangent = key.At(2).Float();
            k.outTangent = key.At(3).Float();
        }
        keys.push_back(k);
    }
    engine::AnimationCurve curve(std::move(keys));
    // Steep tangents swing a cubic segment far past its keys. A small slack keeps rounding in a
    // segment that just touches a bound from counting.
    constexpr int kSamples = 16;
    const float slack = (bounds.maxValue - bounds.minValue) * 1e-3f;
    for (std::size_t i = 0; i + 1 < curve.keys.size(); ++i) {
        const float t0 = curve.keys[i].time, t1 = curve.keys[i + 1].time;
        for (int s = 1; t1 > t0 && s < kSamples; ++s) {
            const float t = t0 + (t1 - t0) * static_cast<float>(s) / kSamples;
            const float v = curve.Evaluate(t);
            if (!(v >= bounds.minValue - slack && v <= bounds.maxValue + slack))
                Fail("reaches " + Format(v) + " at time " + Format(t) + " between keys " + std::to_string(i) + " and " +
                     std::to_string(i + 1) + " (in time order): its tangents must keep it between " + Format(bounds.minValue) +
                     " and " + Format(bounds.maxValue));
        }
    }
    return curve;
}

std::vector<std::string> ContentReader::Keys() const {
    if (!value_->is_object()) Fail("expected an object");
    std::vector<std::string> keys;
    for (auto it = value_->begin(); it != value_->end(); ++it) keys.push_back(it.key());
    return keys;
}

}  // namespace game
