/*
 * Start indexes the event list by id once and subscribes both fire methods to the object's
 * animator, so a clip event's integer or string parameter picks the event whose listeners run.
 */
#include "game/toolkit/AnimatorEventTrigger.h"

#include "engine/animator/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace game {

void AnimatorEventTrigger::Start() {
    // Filled only at Start: an event appended to the list later can be fired by index but gets no
    // entry for its id here.
    for (CustomAnimationEvent& e : events) {
        // The first of two events with one id keeps it; the rest are still reachable by index.
        if (!eventsDictionary.try_emplace(e.id, &e).second)
            engine::Log::Warning("AnimatorEventTrigger on '" + gameObject().name() + "': the id '" + e.id +
                                 "' is used twice; FireEventId raises the first");
    }
    if (auto* animator = GetComponent<engine::Animator>()) {
        byIndex_ = animator->AddEventReceiver("FireEventIndex", [this](const engine::AnimationEvent& e) { FireEventIndex(e.intParameter); });
        byId_ = animator->AddEventReceiver("FireEventId", [this](const engine::AnimationEvent& e) { FireEventId(e.stringParameter); });
    }
}

void AnimatorEventTrigger::FireEventIndex(int eventIndex) {
    // With three events, 0 to 2 fire, while -1 and 3 are ignored.
    if (eventIndex < 0 || static_cast<std::size_t>(eventIndex) >= events.size()) return;
    events[static_cast<std::size_t>(eventIndex)].customEvent.Invoke();
}

void AnimatorEventTrigger::FireEventId(std::string_view eventId) {
    auto it = eventsDictionary.find(eventId);
    if (it != eventsDictionary.end()) it->second->customEvent.Invoke();
}

}  // namespace game
