// The root of a screen-space UI tree. Canvases with a higher sorting order draw over lower ones and
// get taps first.
#pragma once

#include "engine/render/RenderKind.h"

namespace engine {

class Canvas : public RenderComponent<RenderKind::Canvas> {
public:
    LETTERLOFT_COMPONENT_TYPE(Canvas, RenderComponent<RenderKind::Canvas>)
    int sortingOrder = 0;

    // The nearest canvas on the object or one of its parents; nullptr outside any canvas.
    static Canvas* Of(const GameObject& object);
};

}  // namespace engine
