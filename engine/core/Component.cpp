/*
 * Keeps a component's lifecycle flags and calls its hooks when they change. Refresh compares what
 * the object and the enabled flag ask for with inEffect_, and fires only on a difference. Routines
 * are tied to the component by an epoch number, and delayed calls are routines with a name, so
 * whatever ends the routines ends the calls too.
 */
#include "engine/core/Component.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectHost.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

struct Component::PendingInvokes {
    struct Pending {
        std::string name;
        RoutineHandle routine;
    };
    std::vector<Pending> list;
};

namespace {
// The call is taken by value, so the coroutine's own frame keeps it alive through the wait.
Routine CallAfter(float seconds, std::function<void()> call) {
    co_await WaitForSeconds(seconds);
    call();
}
}  // namespace

Component::Component() = default;
Component::Component(uint8_t kindTag) : kindTag_(kindTag) {}
Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
ObjectHost& Component::host() const { return owner_->host(); }
const Clock& Component::time() const { return host().clock(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Refresh();
}

// Safe to repeat: with nothing changed, no hook fires. The flags are set before their hooks, so a
// Refresh reached from inside Awake or OnEnable does not run the same hook again.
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

void Component::MarkEmpty(FrameHook hook) {
    emptyHooks_ |= hook;
    owner_->NoteEmptyHooks();
}

void Component::RunStart() {
    // Cleared before the test, so a component disabled ahead of its turn can be queued again by a
    // later enable.
    startQueued_ = false;
    if (!inEffect_ || started_) return;  // queued again when it is enabled again
    started_ = true;
    Start();
}

void Component::DisableForDestroy() {
    // Set even when the component is not in effect, as it stops Refresh from enabling it again.
    destroyPending_ = true;
    if (!inEffect_) return;
    inEffect_ = false;
    OnDisable();
}

void Component::FinishDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    EndRoutines();
    // A component that never woke hears no OnDestroy, so that hook can count on what Awake set up.
    if (awoken_) OnDestroy();
}

void Component::RequestDestroy() {
    if (destroyPending_) return;
    destroyPending_ = true;
    host().QueueDestroy(*this);
}

void Component::EndRoutines() {
    // Routines carry the epoch they were started in: after a step from 4 to 5, those stamped 4 no
    // longer match, while new ones are stamped 5.
    ++routineEpoch_;
    host().routines().MarkOwnersChanged();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A refusal gives an empty handle, which Invoke tests before it lists a call.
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

namespace engine {

void Component::Invoke(std::string name, float seconds, std::function<void()> call) {
    if (!invokes_) invokes_ = std::make_unique<PendingInvokes>();
    // Calls that have run (or ended with the object) make room, so the list stays as long as
    // what is pending.
    std::erase_if(invokes_->list, [&](const PendingInvokes::Pending& p) { return !host().routines().IsRunning(p.routine); });
    const RoutineHandle routine = StartRoutine(CallAfter(seconds, std::move(call)));
    if (routine) invokes_->list.push_back({std::move(name), routine});
}

bool Component::IsInvoking(std::string_view name) const {
    if (!invokes_) return false;
    // The list may still hold calls that have run, as only Invoke and the cancels prune it, so a
    // matching name is not enough.
    for (const PendingInvokes::Pending& p : invokes_->list)
        if (p.name == name && owner_->host().routines().IsRunning(p.routine)) return true;
    return false;
}

void Component::CancelInvoke(std::string_view name) {
    if (!invokes_) return;
    // The predicate stops each match as well as dropping it; several calls may share one name.
    std::erase_if(invokes_->list, [&](const PendingInvokes::Pending& p) {
        if (p.name != name) return false;
        StopRoutine(p.routine);
        return true;
    });
}

void Component::CancelInvoke() {
    if (!invokes_) return;
    for (const PendingInvokes::Pending& p : invokes_->list) StopRoutine(p.routine);
    invokes_->list.clear();
}

}  // namespace engine
