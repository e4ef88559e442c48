// Plays one of its animator's states, picked at random, from a random point of it, each time
// it is enabled, so a crowd of the same idle does not move in step.
#pragma once

#include <string>
#include <vector>

#include "engine/animator/Animator.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace game {

class RandomAnimation : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    std::vector<std::string> animationTriggers;  // state names

protected:
    void OnEnable() override;
};

}  // namespace game
