// Sits on the rendering camera's object and decides what it shows: each late frame it picks the
// live virtual camera (highest priority among the enabled ones of the loaded scenes; of equal
// priorities the one enabled last), blends to it when it changes, and writes the view, shaken by
// the live impulses, to the render camera.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraView.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace engine {

class CameraBrain : public Component {
public:
    LETTERLOFT_COMPONENT_TYPE(CameraBrain, Component)
    // The blend taken whenever the live camera changes. A change made in the middle of a blend
    // starts from the view shown at that moment.
    CameraBlendDefinition defaultBlend;
    // Read by the custom style.
    AnimationCurve customBlendCurve = AnimationCurve::Linear(0, 0, 1, 1);

    VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
    bool IsBlending() const { return blending_; }
    // The view last written, before the shake was added.
    const CameraView& shownView() const { return shown_; }
    Vector3 impulseOffset() const { return impulseOffset_; }
    Camera* outputCamera() const { return output_.get(); }

protected:
    void Awake() override;
    // Runs after the virtual cameras have placed themselves, or places them first (see
    // VirtualCamera::UpdatePlacement), so the order of late hooks does not matter.
    void LateUpdate() override;

private:
    // The live pick and the summed shake, from one walk over the loaded scenes.
    VirtualCamera* Survey();
    void BeginBlend(VirtualCamera* previous);

    Ref<Camera> output_;
    Ref<VirtualCamera> live_;
    // The blend's start: a camera still followed as it moves, or, when it has gone or the blend
    // began in the middle of another, the view frozen at the start.
    Ref<VirtualCamera> from_;
    CameraView fromView_;
    CameraBlendStyle blendStyle_ = CameraBlendStyle::Cut;
    float blendTime_ = 0;
    double blendStart_ = 0;
    bool blending_ = false;
    bool hasShown_ = false;
    CameraView shown_;
    Vector3 impulseOffset_{};
};

}  // namespace engine
