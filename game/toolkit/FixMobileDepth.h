// Turns on the depth texture of the camera on its own object, which phones otherwise leave off
// and effects that read depth need.
#pragma once

#include "engine/core/Component.h"

namespace game {

class FixMobileDepth : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace game
