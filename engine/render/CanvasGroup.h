// Fades and locks a whole UI subtree at once: the alpha multiplies down the tree, and either flag
// switched off anywhere above an element switches it off for that element.
#pragma once

#include "engine/render/RenderKind.h"

namespace engine {

class CanvasGroup : public RenderComponent<RenderKind::CanvasGroup> {
public:
    LETTERLOFT_COMPONENT_TYPE(CanvasGroup, RenderComponent<RenderKind::CanvasGroup>)
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Disabled groups have no say; with no groups at all these are 1, true and true.
    static float EffectiveAlpha(const GameObject& object);
    static bool EffectiveInteractable(const GameObject& object);
    static bool EffectiveBlocksRaycasts(const GameObject& object);
};

}  // namespace engine
