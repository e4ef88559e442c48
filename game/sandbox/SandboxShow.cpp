#include "game/sandbox/SandboxShow.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/toolkit/CameraRig.h"
#include "game/toolkit/Cutscene.h"
#include "game/toolkit/MultiEventTrigger.h"
#include "game/toolkit/PoolManager.h"
#include "game/toolkit/Ragdoll.h"
#include "game/toolkit/SplineFollower.h"

namespace game {

void SandboxShow::Start() {
    start_ = time().time();
    nextDrop_ = start_ + 0.5;
    nextFollow_ = start_;
}

void SandboxShow::Update() {
    const double now = time().time();
    const double elapsed = now - start_;
    round_ = static_cast<int>(elapsed / kRound);
    const float inRound = static_cast<float>(elapsed - round_ * static_cast<double>(kRound));
    // A round's clock runs from just below 0 so a step at 0 would count; it wraps with the round.
    const float from = inRound < lastInRound_ ? -1.0f : lastInRound_;
    if (Passes(kFallAt, from, inRound)) Fall();
    if (Passes(kLandingShakeAt, from, inRound) && CameraRig::Instance) CameraRig::Instance->ShakeCamera(0.25f);
    if (Passes(kExplosionAt, from, inRound)) Explode();
    if (Passes(kBlinkAt, from, inRound)) Blink();
    lastInRound_ = inRound;

    if (now >= nextDrop_) {
        Drop();
        nextDrop_ += kDropEvery;
    }
    if (now >= nextFollow_ && follower) {
        follower->MovePath();
        nextFollow_ += kFollowEvery;
    }
}

void SandboxShow::Milestone(int index) {
    if (milestones) milestones->TriggerEvent(index);
}

void SandboxShow::BallThrough(engine::Collider& /*ball*/) { Milestone(0); }

void SandboxShow::EveryExhibitRan() {
    if (milestoneLabel) milestoneLabel->SetText("Every exhibit has run");
}

void SandboxShow::Fall() {
    if (!ragdoll) return;
    Milestone(1);
    ragdoll->EnableRagdoll();
    if (armature) armature->SetActive(false);
    // A shove to the right and up, so it tips over rather than folds on the spot.
    ragdoll->AddForce({1.6f, 1.2f, 0}, 1);
    if (cutscene) cutscene->PlayCutscene();
}

void SandboxShow::Explode() {
    if (!ragdoll || !pelvis) return;
    if (CameraRig::Instance) CameraRig::Instance->ShakeCamera(0.5f);
    // From just below and behind the body: it flies up and away from the blast.
    const engine::Vector3 at = pelvis->transform().position() + engine::Vector3{-0.4f, -0.5f, 0};
    ragdoll->AddExplosionForce(at, 9, 2.5f);
}

void SandboxShow::Blink() {
    if (!CameraRig::Instance) return;
    Milestone(2);
    engine::Ref<Ragdoll> figure = ragdoll;
    engine::Ref<engine::GameObject> standing = armature;
    // The reset happens while the screen is dark, so the figure is simply back on its feet.
    CameraRig::Instance->Blink(0.3f, 0.3f, 0.25f, 1, [figure, standing] {
        if (figure) {
            figure->ResetRagdoll();
            figure->ResetDeathMaterial();
        }
        if (standing) standing->SetActive(true);
    });
}

void SandboxShow::Drop() {
    if (!pool) return;
    // Balls and stones by turns, a little apart: only the balls' layer counts in the volume.
    const char* tag = drops_ % 2 == 0 ? "Ball" : "Stone";
    const float jitter = 0.25f * std::sin(static_cast<float>(drops_) * 1.7f);
    pool->Instantiate(tag, dropPoint + engine::Vector3{jitter, 0, 0}, engine::Quaternion{});
    ++drops_;
}

}  // namespace game
