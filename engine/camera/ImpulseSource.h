// A source of camera shakes: each impulse is a wobble that dies away over `duration`. The camera
// brain adds the sum of every live impulse of the loaded scenes to the view it shows.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class ImpulseSource : public Component {
public:
    LETTERLOFT_COMPONENT_TYPE(ImpulseSource, Component)
    // Seconds of game time an impulse lasts; its strength falls to nothing by then.
    float duration = 0.3f;
    // Wobbles per second.
    float frequency = 15;

    struct Impulse {
        double start;
        float amplitude;
        float duration;
        float frequency;
        // Drawn from the engine's generator when the impulse starts, so a seeded run shakes alike.
        float phaseX;
        float phaseY;
    };

    // Starts an impulse now; its offset on each axis stays within `amplitude` times its decay.
    void GenerateImpulse(float amplitude);
    // The summed offset at game time `now` (x and y: a shake never moves the camera nearer the world).
    Vector3 OffsetAt(double now) const;
    // Impulses that have not run out by `now`.
    int LiveImpulseCount(double now) const;
    const std::vector<Impulse>& impulses() const { return impulses_; }

    // The share of an impulse's amplitude left at fraction u of its life: 1 at the start, falling
    // smoothly to 0 at the end and after.
    static float Decay(float u);

private:
    std::vector<Impulse> impulses_;
};

}  // namespace engine
