// A stick that appears wherever the finger goes down on free screen space and follows the drag
// from there; touches that start on UI or on a blocking collider are left alone.
#pragma once

#include "engine/input/Joystick.h"
#include "engine/math/Vector.h"

namespace game {

class FloatingJoystick : public engine::Joystick {
public:
    // False keeps the stick hidden and centred.
    bool running = true;

    bool joystickEnabled = false;
    engine::Vector2 clickPos{};

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // Measured from where the touch went down, not from the ring's centre.
    void Drag(engine::Vector2 p);
};

}  // namespace game
