/*
 * Fires events by index and remembers them by address, ignoring repeats and indexes outside the
 * list.
 */
#include "game/toolkit/MultiEventTrigger.h"

#include <algorithm>

namespace game {

void MultiEventTrigger::TriggerEvent(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= events.size()) return;
    engine::Event<>& event = events[static_cast<std::size_t>(index)];
    if (std::find(triggeredEvents.begin(), triggeredEvents.end(), &event) != triggeredEvents.end()) return;
    event.Invoke();
    triggeredEvents.push_back(&event);
    // Repeats have returned above, so the sizes match only at the last new event: with three
    // events, on the third distinct index.
    if (triggeredEvents.size() == events.size()) mainEvent.Invoke();
}

}  // namespace game
