#include "game/toolkit/Cutscene.h"

#include "game/common/VelmorUtilities.h"

namespace game {

namespace {
constexpr float kRestoreBlendAfter = 0.1f;
}  // namespace

// A cutscene played before its own first frame (from another component's Start) has not taken the
// rig yet: it takes it then.
CameraRig* Cutscene::Rig() {
    if (!camRig) camRig = CameraRig::Instance;
    return camRig.get();
}

void Cutscene::PlayCutscene() {
    StopRoutine(cutsceneRoutine_);
    cutsceneRoutine_ = StartRoutine(C_PlayingCutscene());
}

engine::Routine Cutscene::C_PlayingCutscene() {
    co_await VelmorUtilities::GetWaitForSeconds(delayBeforeSwitchingToCutsceneCam);
    if (CameraRig* rig = Rig()) {
        rig->SetCameraBlendStyle(camBlendStyle);
        rig->SetActiveVirtualCamera(cutsceneVCam, false);
    }
    co_await VelmorUtilities::GetWaitForSeconds(delayBeforeStartingCutscene);
    OnCutsceneStart.Invoke();
    co_await VelmorUtilities::GetWaitForSeconds(cutsceneDuration);
    if (CameraRig* rig = Rig()) rig->SetActiveVirtualCamera(afterCutsceneVCam, false);
    OnCutsceneEnd.Invoke();
    co_await VelmorUtilities::GetWaitForSeconds(kRestoreBlendAfter);
    if (CameraRig* rig = Rig()) rig->ResetCameraBlendStyle();
}

}  // namespace game
