// Spins its object at a constant rate about its own axes.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace game {

class Rotator : public engine::Component {
public:
    // Rotate the axes by degrees per second
    engine::Vector3 EulerAngles{};

protected:
    void Update() override;
};

}  // namespace game
