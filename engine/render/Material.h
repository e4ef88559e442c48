// What a renderer draws a surface with: named float parameters its shader reads (a blend between
// two looks, a fade). Renderers share one material until one of them writes to its own copy.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetFloat(std::string_view name, float value);
    // 0 for a parameter never set, as a shader reads an unset uniform.
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

private:
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
