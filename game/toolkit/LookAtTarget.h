// Turns its object to face `target` at each physics step, keeping the world's up as up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class LookAtTarget : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

protected:
    void FixedUpdate() override;
};

}  // namespace game
