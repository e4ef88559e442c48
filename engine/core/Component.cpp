#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const Clock& Component::time() const { return owner_->engine().clock(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    engine().Refresh(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_->activeInHierarchy() || destroyed_) {
        Log::Warning("a routine cannot start on " + owner_->name() + ": the object is inactive");
        return {};
    }
    RoutineOwner owner{lifeSlot(), lifeSlot()->generation, &routineEpoch_, routineEpoch_};
    return engine().routines().Start(std::move(routine), owner);
}

void Component::StopRoutine(RoutineHandle handle) { engine().routines().Stop(handle); }

void Component::StopAllRoutines() {
    ++routineEpoch_;
    engine().routines().MarkOwnersChanged();
}

}  // namespace engine
