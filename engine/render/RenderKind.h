// What the composer draws a component as. Each render component sets its kind when it is
// constructed, so the composer reads one byte per component instead of asking its type.
#pragma once

#include <cstdint>

namespace engine {

enum class RenderKind : uint8_t {
    Other = 0,  // every component the composer does not draw or read
    SpriteRenderer,
    WorldText,
    Image,
    TextLabel,
    ParticleEffect,
    UIRect,
    CanvasGroup,
    Canvas,
    Camera,
};

}  // namespace engine
