// A tappable UI element. Its hit area is the UIRect on the same object; a tap inside it raises
// onClick while the button, and every CanvasGroup above it, is interactable.
#pragma once

#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace engine {

class Button : public Component {
public:
    LETTERLOFT_COMPONENT_TYPE(Button, Component)
    Event<> onClick;
    bool interactable = true;

    // In effect, its own flag set, and no CanvasGroup above it locks it.
    bool IsInteractable() const;
};

}  // namespace engine
