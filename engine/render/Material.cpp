/*
 * Keeps float parameters in a map keyed by name.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetFloat(std::string_view name, float value) {
    // Searching by string_view first means only a new name builds a std::string.
    if (auto it = floats_.find(name); it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(name), value);
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace engine
