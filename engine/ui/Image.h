// A UI image. `fillAmount` draws only that share of it (progress bars); a raycast target catches taps
// over it so they do not fall through to the world below.
#pragma once

#include "engine/math/Vector.h"
#include "engine/render/RenderKind.h"
#include "engine/render/Sprite.h"

namespace engine {

class Image : public RenderComponent<RenderKind::Image> {
public:
    LETTERLOFT_COMPONENT_TYPE(Image, RenderComponent<RenderKind::Image>)
    SpriteRef sprite;
    Color color;
    float fillAmount = 1;
    bool raycastTarget = true;

    void SetSprite(SpriteRef value);
    // Clamped to [0, 1]; NaN counts as empty.
    void SetFillAmount(float amount);
};

}  // namespace engine
