// A UI image. `fillAmount` draws only that share of it (progress bars); a raycast target catches taps
// over it so they do not fall through to the world below.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderKind.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"

namespace engine {

class Image : public Component {
public:
    Image() : Component(static_cast<uint8_t>(RenderKind::Image)) {}
    SpriteRef sprite;
    Color color;
    float fillAmount = 1;
    bool raycastTarget = true;

    void SetSprite(SpriteRef value);
    // Clamped to [0, 1]; NaN counts as empty.
    void SetFillAmount(float amount);
};

}  // namespace engine
