/*
 * Combines a button's own flag, its active state and its canvas groups' state.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/render/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

}  // namespace engine
