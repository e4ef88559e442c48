// A shoulder or hip: the connected limb swings within a cone about `axis` (own space) and twists
// about it, each limited in degrees either way from the rest pose. The twist is symmetric (one span).
#pragma once

#include "engine/physics/Joint.h"

namespace engine {

class CharacterJoint : public Joint {
public:
    Vector3 axis{1, 0, 0};
    Vector3 swingAxis{0, 1, 0};
    float twistLimit = 20;
    float swing1Limit = 40;  // about swingAxis
    float swing2Limit = 40;  // about the axis at right angles to both

    JointSettings settings() const override {
        JointSettings s;
        s.kind = JointSettings::Kind::ConeTwist;
        s.axis = axis;
        s.swingAxis = swingAxis;
        s.twistLimit = twistLimit;
        s.swing1Limit = swing1Limit;
        s.swing2Limit = swing2Limit;
        return s;
    }
};

}  // namespace engine
