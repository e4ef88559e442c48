// Keeps its object at a target's position, on both axes or only across or only up and down.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class Follow : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    bool horizontal = false;
    bool vertical = false;

protected:
    void Update() override;
};

}  // namespace game
