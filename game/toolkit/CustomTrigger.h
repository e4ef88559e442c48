// A trigger volume that reports only objects on chosen layers: what enters, stays in and leaves the
// trigger collider of its own object, each physics step. With triggerOnce it reports one entry, ever.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace engine {
class Collider;
}

namespace game {

struct OnTriggerEnterEvent : engine::Event<engine::Collider&> {};
struct OnTriggerStayEvent : engine::Event<engine::Collider&> {};
struct OnTriggerExitEvent : engine::Event<engine::Collider&> {};

class CustomTrigger : public engine::Component {
public:
    OnTriggerEnterEvent OnEnter;
    OnTriggerStayEvent OnStay;
    OnTriggerExitEvent OnExit;
    // Bit L reports objects on layer L; no layer until the designer picks some.
    uint32_t layers = 0;
    bool triggerOnce = false;
    // Set by the first reported entry and never cleared.
    bool triggered = false;

    void SetLayers(uint32_t mask) { layers = mask; }
    uint32_t GetLayers() const { return layers; }

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool Matches(const engine::Collider& other) const;
};

}  // namespace game
