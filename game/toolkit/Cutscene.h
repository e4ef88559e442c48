// A timed camera cutscene through the scene's rig: switch to the cutscene camera with its own
// blend, hold it, switch to the camera after it and bring the default blend back, raising events
// at the start and the end.
#pragma once

#include "engine/camera/CameraBlend.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "game/toolkit/CameraRig.h"

namespace game {

class Cutscene : public engine::Component {
public:
    engine::Ref<engine::VirtualCamera> cutsceneVCam;
    engine::Ref<engine::VirtualCamera> afterCutsceneVCam;
    float delayBeforeSwitchingToCutsceneCam = 0;
    float delayBeforeStartingCutscene = 0;
    float cutsceneDuration = 0;
    engine::CameraBlendStyle camBlendStyle = engine::CameraBlendStyle::EaseInOut;
    engine::Event<> OnCutsceneStart;
    engine::Event<> OnCutsceneEnd;
    // Taken from CameraRig::Instance when the cutscene first becomes active.
    engine::Ref<CameraRig> camRig;

    // A new play replaces a running one, whose remaining steps and events never run.
    void PlayCutscene();

protected:
    void Start() override { camRig = CameraRig::Instance; }

private:
    engine::Routine C_PlayingCutscene();
    CameraRig* Rig();

    engine::RoutineHandle cutsceneRoutine_;
};

}  // namespace game
