#include "game/toolkit/RandomAnimation.h"

#include "engine/Engine.h"

namespace game {

void RandomAnimation::OnEnable() {
    animator = GetComponent<engine::Animator>();
    // With no animator or no names there is nothing to pick from.
    if (!animator || animationTriggers.empty()) return;
    engine::Random& random = engine().random();
    const int32_t pick = random.Range(0, static_cast<int32_t>(animationTriggers.size()));
    animator->Play(animationTriggers[static_cast<std::size_t>(pick)], -1, random.value());
}

}  // namespace game
