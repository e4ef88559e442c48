/*
 * Switches virtual cameras by priority and runs the timed effects around them as routines. Start
 * levels the cameras under the holder and asks for the first one; requests reach MakeLive at once
 * or through a routine one frame later, and it swaps the priorities and announces the first live
 * camera. Blink fades the image up, holds it and fades it out, with camera blends set to cuts
 * meanwhile. The routine handles let a new deferred switch or blink stop the one before it.
 */
#include "game/toolkit/CameraRig.h"

#include "engine/anim/Tween.h"
#include "engine/base/Clock.h"
#include "engine/core/Transform.h"
#include "game/common/VelmorUtilities.h"

namespace game {

namespace {
constexpr int32_t kLivePriority = 10;
constexpr int32_t kIdlePriority = 0;
}  // namespace

void CameraRig::Awake() {
    Instance = this;
    // Looked up once; without a camera, or a brain on it, the blend style calls do nothing.
    if (engine::Camera* camera = cam.get()) camBrain_ = camera->GetComponent<engine::CameraBrain>();
}

void CameraRig::OnEnable() {
    // Paired with the clearing in OnDisable: without that, a re-enabled rig would hold two
    // listeners and double each impulse.
    if (engine::ImpulseSource* source = impulseSource.get())
        OnImpulseStart.AddListener(source, &engine::ImpulseSource::GenerateImpulse);
}

// Every listener goes, also those other components added: a re-enabled rig brings back only its own.
void CameraRig::OnDisable() {
    OnImpulseStart.RemoveAllListeners();
    OnInitialized.RemoveAllListeners();
}

void CameraRig::InitializeVCams() {
    if (engine::GameObject* holder = vCamsHolder.get()) {
        // The cameras may come with other priorities; levelled to 0 here, they cannot compete with
        // the one raised to 10 later.
        for (engine::Transform* child : holder->transform().children())
            if (auto* vcam = child->gameObject().GetComponent<engine::VirtualCamera>()) vcam->priority = kIdlePriority;
    }
    if (sceneStartCam) {
        SetActiveVirtualCamera(sceneStartCam, false);
        Invoke("SetVCamToInitialCam", setInitialCamAfter, [this] { SetVCamToInitialCam(); });
    } else {
        SetActiveVirtualCamera(initialCam, false);
    }
}

void CameraRig::MakeLive(engine::VirtualCamera& target) {
    if (!activeVCam) {
        activeVCam = &target;
        target.priority = kLivePriority;
    } else if (activeVCam.get() != &target) {
        // The old camera drops before the new one rises, so the two never share priority 10;
        // asking again for the live camera skips both steps.
        activeVCam->priority = kIdlePriority;
        activeVCam = &target;
        target.priority = kLivePriority;
    }
    if (!initialized) {
        // Set before the event is raised, so a listener that switches cameras at once does not
        // raise it again.
        initialized = true;
        OnInitialized.Invoke();
    }
}

void CameraRig::SetActiveVirtualCamera(engine::Ref<engine::VirtualCamera> _targetCamera, bool immediate) {
    engine::VirtualCamera* target = _targetCamera.get();
    if (!target) return;
    if (immediate) {
        MakeLive(*target);
        return;
    }
    StopRoutine(settingVCamRoutine_);
    settingVCamRoutine_ = StartRoutine(C_SettingVCam(_targetCamera));
}

engine::Routine CameraRig::C_SettingVCam(engine::Ref<engine::VirtualCamera> target) {
    co_await engine::NextFrame();
    // The camera may have been destroyed, or be about to be, while the switch waited.
    engine::VirtualCamera* camera = target.get();
    if (camera && !camera->destroyed() && !camera->gameObject().destroyPendingInChain()) MakeLive(*camera);
}

void CameraRig::ShakeCamera(float amp) { OnImpulseStart.Invoke(amp); }

void CameraRig::StopFollowCurrentTarget() {
    if (engine::VirtualCamera* live = activeVCam.get()) {
        live->follow = nullptr;
        live->lookAt = nullptr;
    }
}

void CameraRig::SetFollowTarget(engine::Ref<engine::GameObject> followTarget, engine::Ref<engine::GameObject> lookAtTarget) {
    // Acts on the camera live now; one whose deferred switch is still waiting keeps its own
    // targets.
    if (engine::VirtualCamera* live = activeVCam.get()) {
        live->follow = followTarget;
        live->lookAt = lookAtTarget;
    }
}

void CameraRig::SetCameraBlendStyle(engine::CameraBlendStyle style) {
    if (engine::CameraBrain* brain = camBrain_.get()) brain->defaultBlend.style = style;
}

void CameraRig::Blink(float fadeInDuration, float fadeOutDuration, float remainInBlinkDuration, float blinkImgValue,
                      std::function<void()> _onFadeIn, std::function<void()> _onFadeOut) {
    StopRoutine(blinkRoutine_);
    blinkRoutine_ = StartRoutine(BlinkingImage(fadeInDuration, fadeOutDuration, remainInBlinkDuration, blinkImgValue,
                                               std::move(_onFadeIn), std::move(_onFadeOut)));
}

engine::Routine CameraRig::C_Fade(float duration, engine::Color from, engine::Color to) {
    co_await engine::Tween(time(), duration, {}, [this, from, to](float t) {
        if (engine::Image* image = blinkImage.get()) image->color = engine::Color::Lerp(from, to, std::clamp(t, 0.0f, 1.0f));
    });
    // Sets the exact end colour whatever the tween's last step gave, looking the image up again as
    // it may have gone during the fade.
    if (engine::Image* image = blinkImage.get()) image->color = to;
}

engine::Routine CameraRig::BlinkingImage(float fadeInDuration, float fadeOutDuration, float remainInBlinkDuration,
                                         float blinkImgValue, std::function<void()> _onFadeIn,
                                         std::function<void()> _onFadeOut) {
    // Switches while the screen is dark cut instead of blending.
    SetCameraBlendStyle(engine::CameraBlendStyle::Cut);
    // Only alpha changes, so the image keeps its tint. Without an image the fades write nothing,
    // but the waits and callbacks still run.
    const engine::Color start = blinkImage ? blinkImage->color : engine::Color{};
    engine::Color dark = start;
    dark.a = blinkImgValue;
    // With blinkDuration at 0.5 and a fade-in of 0, this fade takes 0.25 seconds.
    co_await C_Fade(fadeInDuration > 0 ? fadeInDuration : blinkDuration * 0.5f, start, dark);
    if (_onFadeIn) _onFadeIn();
    co_await VelmorUtilities::GetWaitForSeconds(remainInBlinkDuration);
    engine::Color clear = dark;
    clear.a = 0;
    co_await C_Fade(fadeOutDuration > 0 ? fadeOutDuration : blinkDuration * 0.5f, dark, clear);
    if (_onFadeOut) _onFadeOut();
    // Returns to EaseInOut, not to a style chosen before the blink.
    ResetCameraBlendStyle();
}

}  // namespace game
