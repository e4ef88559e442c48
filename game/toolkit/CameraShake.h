// Shakes a camera's transform directly, with random offsets in x and y for a short while, and puts
// it back where it stood. (A camera the brain drives is rewritten every late frame: shake a child
// of it, or use the rig's impulse shake.)
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace game {

class CameraShake : public engine::Component {
public:
    static inline engine::Ref<CameraShake> Instance;

    engine::Ref<engine::GameObject> cam;
    float cameraShakeStrength = 0.4f;   // world units
    float cameraShakeDuration = 0.15f;  // seconds

    // A zero duration or strength takes both defaults. A shake asked for during another replaces
    // it and returns the camera to where it stood before the first.
    void ShakeCamera(float duration, float strength);

protected:
    void Awake() override { Instance = this; }
    // A shake cut short (the component disabled, or the routine ending with its object) still
    // puts the camera back.
    void OnDisable() override;

private:
    engine::Routine Shake(float duration, float strength);
    void Restore();

    engine::RoutineHandle shakeRoutine_;
    bool shaking_ = false;
    engine::Vector3 restPosition_{};
};

}  // namespace game
