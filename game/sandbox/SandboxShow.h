// Runs the sandbox's show on a loop, as a designer would bind the toolkit's operations to a
// scene's triggers: the figure falls as a ragdoll while a cutscene takes the camera to it, the
// landing shakes the view, an explosion throws it again, and a blink hides its reset; balls and
// stones drop from the pool the whole time, and the path follower sets off again and again.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/WorldText.h"

namespace engine {
class Collider;
}

namespace game {

class CameraRig;
class MultiEventTrigger;
class Cutscene;
class PoolManager;
class Ragdoll;
class SplineFollower;

class SandboxShow : public engine::Component {
public:
    // Seconds of one round of the figure's fall, from the scene's start.
    static constexpr float kRound = 12;
    static constexpr float kFallAt = 2.5f;
    static constexpr float kLandingShakeAt = 3.4f;
    static constexpr float kExplosionAt = 6.5f;
    static constexpr float kBlinkAt = 10.4f;
    static constexpr float kDropEvery = 0.8f;
    static constexpr float kFollowEvery = 5;

    engine::Ref<Ragdoll> ragdoll;
    engine::Ref<engine::GameObject> armature;  // the animated figure, hidden while its ragdoll falls
    engine::Ref<engine::GameObject> pelvis;    // of the ragdoll, where the explosion is aimed
    engine::Ref<Cutscene> cutscene;
    engine::Ref<PoolManager> pool;
    engine::Ref<SplineFollower> follower;
    engine::Vector3 dropPoint;
    // Its events, in order: a ball through the volume, a fall, a blink; its main event says that
    // every exhibit has run.
    engine::Ref<MultiEventTrigger> milestones;
    engine::Ref<engine::WorldText> milestoneLabel;

    // Listeners: of the volume's entries, and of the milestones' main event.
    void BallThrough(engine::Collider& ball);
    void EveryExhibitRan();

    int round() const { return round_; }
    int drops() const { return drops_; }

protected:
    void Start() override;
    void Update() override;

private:
    // True once per round when the round's clock passes `at`.
    bool Passes(float at, float from, float to) const { return from < at && at <= to; }
    void Fall();
    void Explode();
    void Blink();
    void Drop();
    void Milestone(int index);

    double start_ = 0;
    float lastInRound_ = -1;
    double nextDrop_ = 0;
    double nextFollow_ = 0;
    int round_ = 0;
    int drops_ = 0;
};

}  // namespace game
