// Text placed in the world (letters on tiles, floating scores), sorted with the sprites around it.
// Font size is in world units.
#pragma once

#include <string>

#include "engine/math/Vector.h"
#include "engine/render/RenderKind.h"
#include "engine/render/TextLabel.h"

namespace engine {

class WorldText : public RenderComponent<RenderKind::WorldText> {
public:
    LETTERLOFT_COMPONENT_TYPE(WorldText, RenderComponent<RenderKind::WorldText>)
    using Align = TextLabel::Align;

    std::string text;
    float fontSize = 0.5f;
    Color color;
    Align align = Align::Center;
    int sortingOrder = 0;

    void SetText(std::string value);
};

}  // namespace engine
