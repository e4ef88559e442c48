#include "game/toolkit/CameraShake.h"

#include "engine/base/Clock.h"
#include "engine/core/Transform.h"
#include "engine/Engine.h"

namespace game {

void CameraShake::ShakeCamera(float duration, float strength) {
    if (duration == 0 || strength == 0) {
        duration = cameraShakeDuration;
        strength = cameraShakeStrength;
    }
    // Stopped here rather than left running: two shakes would each record the other's offset as
    // the rest position, and the camera would end off its place.
    StopRoutine(shakeRoutine_);
    shakeRoutine_ = StartRoutine(Shake(duration, strength));
}

void CameraShake::OnDisable() {
    StopRoutine(shakeRoutine_);
    Restore();
}

void CameraShake::Restore() {
    if (!shaking_) return;
    shaking_ = false;
    if (engine::GameObject* camera = cam.get()) camera->transform().SetLocalPosition(restPosition_);
}

engine::Routine CameraShake::Shake(float duration, float strength) {
    engine::GameObject* camera = cam.get();
    if (!camera) co_return;
    if (!shaking_) restPosition_ = camera->transform().localPosition();
    shaking_ = true;
    engine::Random& random = engine().random();
    float elapsed = 0;
    while (!engine::TimeReached(elapsed, duration)) {
        if (!cam) co_return;
        const float r1 = random.Range(-1.0f, 1.0f);
        const float r2 = random.Range(-1.0f, 1.0f);
        cam->transform().SetLocalPosition(restPosition_ + engine::Vector3{r1 * strength, r2 * strength, 0});
        elapsed += time().deltaTime();
        co_await engine::NextFrame();
    }
    Restore();
}

}  // namespace game
