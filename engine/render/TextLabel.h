// A line of UI text, laid out in its object's UIRect. Font size is in reference-resolution pixels.
#pragma once

#include <string>

#include "engine/math/Vector.h"
#include "engine/render/RenderKind.h"

namespace engine {

class TextLabel : public RenderComponent<RenderKind::TextLabel> {
public:
    LETTERLOFT_COMPONENT_TYPE(TextLabel, RenderComponent<RenderKind::TextLabel>)
    enum class Align { Left, Center, Right };

    std::string text;
    float fontSize = 48;
    Color color;
    Align align = Align::Center;

    void SetText(std::string value);
};

}  // namespace engine
