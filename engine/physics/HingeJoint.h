// Lets the bodies turn about one `axis` (own space), within [min, max] degrees of the rest pose when
// `useLimits` is set.
#pragma once

#include "engine/physics/Joint.h"

namespace engine {

struct JointLimits {
    float min = 0;
    float max = 0;
};

class HingeJoint : public Joint {
public:
    Vector3 axis{1, 0, 0};
    bool useLimits = false;
    JointLimits limits;

    JointSettings settings() const override {
        JointSettings s;
        s.kind = JointSettings::Kind::Hinge;
        s.axis = axis;
        s.useLimits = useLimits;
        s.min = limits.min;
        s.max = limits.max;
        return s;
    }
};

}  // namespace engine
