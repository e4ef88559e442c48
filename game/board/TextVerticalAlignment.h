// Vertical alignment of a world label within the box it is drawn in. The engine's world text is
// centred on its own object, so aligning it means placing that object at the middle or the top.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace game {

class TextVerticalAlignment : public engine::Component {
public:
    LETTERLOFT_COMPONENT_TYPE(TextVerticalAlignment, engine::Component)
    enum class Alignment { Middle, Top };

    // Local positions of the label's object for each alignment.
    engine::Vector3 middlePosition{};
    engine::Vector3 topPosition{};
    Alignment alignment = Alignment::Middle;

    void SetAlignment(Alignment value);
};

}  // namespace game
