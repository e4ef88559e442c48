/*
 * Three engine callbacks lead to one copying step, and updateMode picks which of them may run it.
 */
#include "game/toolkit/FollowTarget.h"

namespace game {

void FollowTarget::Update() {
    if (updateMode == UpdateMode::EveryFrame) FollowNow();
}

void FollowTarget::FixedUpdate() {
    if (updateMode == UpdateMode::PhysicsStep) FollowNow();
}

void FollowTarget::LateUpdate() {
    if (updateMode == UpdateMode::LateFrame) FollowNow();
}

void FollowTarget::FollowNow() {
    if (!target) return;
    const engine::Transform& to = target->transform();
    transform().SetPosition(to.position());
    // followRotation wins: the axis flags count only when it is off and customRotation is on.
    if (followRotation) {
        transform().SetRotation(to.rotation());
    } else if (customRotation) {
        // With just followYRotation set, angles of (10, 90, 0) there and (5, 0, 20) here give (5,
        // 90, 20).
        const engine::Vector3 theirs = to.eulerAngles();
        const engine::Vector3 mine = transform().eulerAngles();
        transform().SetEulerAngles({followXRotation ? theirs.x : mine.x, followYRotation ? theirs.y : mine.y,
                                    followZRotation ? theirs.z : mine.z});
    }
}

}  // namespace game
