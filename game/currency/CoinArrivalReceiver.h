// What a spending flight reports to the room part button that was paid: one AnimateText per
// arriving coin and, after the last one's, UnlockRoomPart. The purchase button implements it (and
// is an engine component, so a flight that outlives its button stops reporting instead of dangling).
#pragma once

namespace engine {
class Component;
}

namespace game {

class CoinArrivalReceiver {
public:
    virtual void AnimateText() = 0;
    virtual void UnlockRoomPart() = 0;
    // The receiver as the engine component it is, if it is one: the flight then watches it.
    virtual engine::Component* ReceivingComponent() { return nullptr; }

protected:
    ~CoinArrivalReceiver() = default;
};

}  // namespace game
