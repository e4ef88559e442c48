// What the composer draws a component as. Each render component derives from RenderComponent,
// which sets its kind when it is constructed, so the composer reads one byte per component instead
// of asking its type.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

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
    DrawLift,
};

template <RenderKind kind>
class RenderComponent : public Component {
protected:
    RenderComponent() : Component(static_cast<uint8_t>(kind)) {}
};

}  // namespace engine
