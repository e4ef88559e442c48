#include "engine/core/Component.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectHost.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
ObjectHost& Component::host() const { return owner_->host(); }
const Clock& Component::time() const { return host().clock(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Refresh();
}

void Component::Refresh() {
    if (destroyed_) return;
    GameObject& owner = *owner_;
    const bool active = owner.activeInHierarchy() && !owner.dead();
    if (!awoken_) {
        // An object destroyed while it wakes up (a refused duplicate) wakes no further components.
        if (!active || host().building() || owner.destroyPendingInChain()) return;
        awoken_ = true;
        Awake();
        if (destroyed_) return;
    }
    const bool should = active && enabled_ && !destroyPending_;
    if (should && !inEffect_) {
        inEffect_ = true;
        OnEnable();
        if (!started_ && !startQueued_) {
            startQueued_ = true;
            host().QueueStart(*this);
        }
    } else if (!should && inEffect_) {
        inEffect_ = false;
        OnDisable();
    }
    if (!active) EndRoutines();  // routines end with their object's deactivation
}

void Component::RunStart() {
    startQueued_ = false;
    if (!inEffect_ || started_) return;  // queued again when it is enabled again
    started_ = true;
    Start();
}

void Component::DisableForDestroy() {
    destroyPending_ = true;
    if (!inEffect_) return;
    inEffect_ = false;
    OnDisable();
}

void Component::FinishDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    EndRoutines();
    if (awoken_) OnDestroy();
}

void Component::RequestDestroy() {
    if (destroyPending_) return;
    destroyPending_ = true;
    host().QueueDestroy(*this);
}

void Component::EndRoutines() {
    ++routineEpoch_;
    host().routines().MarkOwnersChanged();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_->activeInHierarchy() || destroyed_) {
        Log::Warning("a routine cannot start on " + owner_->name() + ": the object is inactive");
        return {};
    }
    RoutineOwner owner{lifeSlot(), lifeSlot()->generation, &routineEpoch_, routineEpoch_};
    return host().routines().Start(std::move(routine), owner);
}

void Component::StopRoutine(RoutineHandle handle) { host().routines().Stop(handle); }

void Component::StopAllRoutines() { EndRoutines(); }

}  // namespace engine
