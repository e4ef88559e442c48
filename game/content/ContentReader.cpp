#include "game/content/ContentReader.h"

#include <cmath>
#include <limits>

namespace game {

ContentReader ContentReader::Parse(std::string_view text, std::string file) {
    auto name = std::make_shared<const std::string>(std::move(file));
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(*name, "", std::string("not valid JSON (") + e.what() + ")");
    }
    auto root = std::make_shared<const nlohmann::json>(std::move(parsed));
    const nlohmann::json* value = root.get();
    return ContentReader(root, value, name, "");
}

void ContentReader::Fail(const std::string& problem) const { throw ContentError(*file_, path_, problem); }

ContentReader ContentReader::Field(std::string_view name) const {
    std::string path = path_.empty() ? std::string(name) : path_ + "." + std::string(name);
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
    if (value_->is_number_integer()) {
        auto v = value_->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            Fail("is outside the 32-bit integer range");
        return static_cast<int32_t>(v);
    }
    if (value_->is_number_unsigned()) Fail("is outside the 32-bit integer range");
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
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) Fail("is not a finite number");
    return static_cast<float>(v);
}

float ContentReader::Float(float min, float max) const {
    float v = Float();
    if (v < min || v > max) Fail("must lie between " + std::to_string(min) + " and " + std::to_string(max));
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

engine::AnimationCurve ContentReader::Curve() const {
    const std::size_t n = Size();
    if (n == 0) Fail("has no keys");
    std::vector<engine::Keyframe> keys;
    for (std::size_t i = 0; i < n; ++i) {
        const ContentReader key = At(i);
        const std::size_t parts = key.Size();
        if (parts != 2 && parts != 4) key.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
        engine::Keyframe k{key.At(0).Float(), key.At(1).Float()};
        if (parts == 4) {
            k.inTangent = key.At(2).Float();
            k.outTangent = key.At(3).Float();
        }
        keys.push_back(k);
    }
    return engine::AnimationCurve(std::move(keys));
}

std::vector<std::string> ContentReader::Keys() const {
    if (!value_->is_object()) Fail("expected an object");
    std::vector<std::string> keys;
    for (auto it = value_->begin(); it != value_->end(); ++it) keys.push_back(it.key());
    return keys;
}

}  // namespace game
