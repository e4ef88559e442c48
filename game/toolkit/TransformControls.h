// Moves and re-parents its object on command, for designers to bind to events and buttons.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class TransformControls : public engine::Component {
public:
    // nullptr puts the object at its scene's root.
    void SetParent(engine::GameObject* parent);
    void SetParentAndResetTransform(engine::GameObject* parent);
    void SetPositionToTarget(const engine::GameObject& target);
    void SetPositionAndRotationToTarget(const engine::GameObject& target);
};

}  // namespace game
