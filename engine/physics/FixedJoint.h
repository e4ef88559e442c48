// Welds two bodies in the pose they had when it took hold.
#pragma once

#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Joint {
public:
    JointSettings settings() const override { return {}; }
};

}  // namespace engine
