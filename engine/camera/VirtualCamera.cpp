#include "engine/camera/VirtualCamera.h"

#include "engine/base/Clock.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Only the order of two enables is ever compared, so one count for the process serves every
// engine (tests run many one after another); it never needs resetting.
uint64_t enableCount = 0;
}  // namespace

void VirtualCamera::OnEnable() { enableOrder_ = ++enableCount; }

void VirtualCamera::UpdatePlacement() {
    const uint64_t frame = time().frameCount();
    if (placedFrame_ == frame) return;
    placedFrame_ = frame;
    if (GameObject* target = follow.get()) transform().SetPosition(target->transform().position() + followOffset);
    if (GameObject* target = lookAt.get()) transform().LookAt(target->transform().position());
}

CameraView VirtualCamera::State() const {
    return {transform().position(), transform().rotation(), lens.orthographicSize};
}

}  // namespace engine
