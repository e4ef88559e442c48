/*
 * Turns raw pointer state into stick input, frame by frame. A press decides whether the touch
 * belongs to the stick and stores the answer in joystickEnabled, which later frames act on. The
 * press point in clickPos is the origin that drags are measured from.
 */
#include "game/toolkit/FloatingJoystick.h"

#include "engine/Engine.h"

namespace game {

void FloatingJoystick::Start() {
    Joystick::Start();
    SetBackgroundVisible(false);
    running = true;
}

void FloatingJoystick::Update() {
    if (!mainCam) return;
    if (!running) {
        Reset();
        return;
    }
    const engine::Input& in = engine().input();
    const engine::Vector2 pointer = in.pointerPosition();
    if (in.GetPointerDown()) {
        if (RaycastBlocked(pointer) || PointerOverUI(pointer)) {
            joystickEnabled = false;
            return;
        }
        joystickEnabled = true;
        clickPos = pointer;
        if (background) {
            const engine::Vector2 at = ScreenPointToAnchoredPosition(clickPos);
            engine::Transform& ring = background->transform();
            // The ring's own z is kept, so moving it does not change its depth.
            ring.SetLocalPosition({at.x, at.y, ring.localPosition().z});
        }
        SetBackgroundVisible(true);
        // The offset is zero here, so the stick starts centred.
        Drag(clickPos);
    }
    if (!joystickEnabled) return;
    if (in.GetPointer()) Drag(pointer);
    if (in.GetPointerUp()) Reset();
}

// A touch cut short while the stick was switched off must not drive it, unseen, when it comes back.
void FloatingJoystick::OnDisable() {
    Joystick::OnDisable();
    joystickEnabled = false;
}

// A press at (300, 200) dragged to (340, 170) passes on (40, -30).
void FloatingJoystick::Drag(engine::Vector2 p) { ApplyInput({p.x - clickPos.x, p.y - clickPos.y}); }

}  // namespace game
