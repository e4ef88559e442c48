#include "game/toolkit/CustomTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

bool CustomTrigger::Matches(const engine::Collider& other) const {
    return (layers >> static_cast<uint32_t>(other.gameObject().layer()) & 1u) != 0;
}

void CustomTrigger::OnTriggerEnter(engine::Collider& other) {
    // A contact from a layer not asked for does not use up the one report.
    if (triggerOnce && triggered) return;
    if (!Matches(other)) return;
    OnEnter.Invoke(other);
    triggered = true;
}

void CustomTrigger::OnTriggerStay(engine::Collider& other) {
    if (Matches(other)) OnStay.Invoke(other);
}

void CustomTrigger::OnTriggerExit(engine::Collider& other) {
    if (Matches(other)) OnExit.Invoke(other);
}

}  // namespace game
