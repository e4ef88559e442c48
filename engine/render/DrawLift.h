// Raises everything its object and the objects below it draw in the world by `lift` sorting
// orders, for drawing only: the renderers keep their own sorting orders, so whatever reads them
// (taps, the board's order exchange) sees no change. A card in flight sets one to pass over the
// cards it crosses.
#pragma once

#include "engine/render/RenderKind.h"

namespace engine {

class DrawLift : public RenderComponent<RenderKind::DrawLift> {
public:
    LETTERLOFT_COMPONENT_TYPE(DrawLift, RenderComponent<RenderKind::DrawLift>)
    int lift = 0;
};

}  // namespace engine
