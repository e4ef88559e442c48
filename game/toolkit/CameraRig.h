// A scene's one point of control over its virtual cameras: keeps exactly one of them live (priority
// 10, the rest 0), switches now or on the next frame, moves from an opening camera to the scene's
// initial camera after a delay, shakes the view through an impulse source, sets the brain's blend
// style, and blinks a full-screen image with callbacks at the dark point and at the end.
#pragma once

#include <functional>

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

namespace game {

using OnCameraShakeEvent = engine::Event<float>;

class CameraRig : public engine::Component {
public:
    static inline engine::Ref<CameraRig> Instance;

    // Raised by the shake operations with the amplitude; the rig's own listener makes the impulse.
    OnCameraShakeEvent OnImpulseStart;
    // Once, when the rig first makes a camera live.
    engine::Event<> OnInitialized;

    engine::Ref<engine::Camera> cam;
    // Its direct children hold the scene's virtual cameras.
    engine::Ref<engine::GameObject> vCamsHolder;
    engine::Ref<engine::VirtualCamera> sceneStartCam;  // optional
    engine::Ref<engine::VirtualCamera> initialCam;
    engine::Ref<engine::ImpulseSource> impulseSource;
    engine::Ref<engine::Image> blinkImage;
    // Each fade takes half of it when its own duration is not positive.
    float blinkDuration = 0.5f;
    float defaultShakeAmplitude = 1;
    // Sets the cam to initialCam after X seconds from sceneStart, used to transition from
    // sceneStartCam to initialCam
    float setInitialCamAfter = 0;
    engine::Ref<engine::VirtualCamera> activeVCam;
    bool initialized = false;

    engine::CameraBrain* CamBrain() const { return camBrain_.get(); }
    engine::Camera* Cam() const { return cam.get(); }
    engine::VirtualCamera* GetActiveVCam() const { return activeVCam.get(); }

    // Not immediate: the switch lands on the next frame, and of several asked for in one frame
    // only the last does.
    void SetActiveVirtualCamera(engine::Ref<engine::VirtualCamera> _targetCamera, bool immediate);
    void ShakeCamera(float amp);
    void ShakeCamera() { ShakeCamera(defaultShakeAmplitude); }
    void StopFollowCurrentTarget();
    void SetFollowTarget(engine::Ref<engine::GameObject> followTarget, engine::Ref<engine::GameObject> lookAtTarget);
    // A new blink replaces a running one, whose remaining steps and callbacks never run.
    void Blink(float fadeInDuration, float fadeOutDuration, float remainInBlinkDuration, float blinkImgValue,
               std::function<void()> _onFadeIn = {}, std::function<void()> _onFadeOut = {});
    void SetCameraBlendStyle(engine::CameraBlendStyle style);
    void ResetCameraBlendStyle() { SetCameraBlendStyle(engine::CameraBlendStyle::EaseInOut); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { InitializeVCams(); }

private:
    void InitializeVCams();
    void SetVCamToInitialCam() { SetActiveVirtualCamera(initialCam, false); }
    void MakeLive(engine::VirtualCamera& target);
    engine::Routine BlinkingImage(float fadeInDuration, float fadeOutDuration, float remainInBlinkDuration,
                                  float blinkImgValue, std::function<void()> _onFadeIn, std::function<void()> _onFadeOut);
    engine::Routine C_SettingVCam(engine::Ref<engine::VirtualCamera> target);
    engine::Routine C_Fade(float duration, engine::Color from, engine::Color to);

    engine::Ref<engine::CameraBrain> camBrain_;
    engine::RoutineHandle blinkRoutine_;
    engine::RoutineHandle settingVCamRoutine_;
};

}  // namespace game
