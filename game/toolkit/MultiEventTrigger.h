// A fan-in of one-shot events: each event of the list fires the first time it is asked for, and
// the main event fires once, when every one of them has.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace game {

class MultiEventTrigger : public engine::Component {
public:
    // The event that will get triggered once all other events are triggered
    engine::Event<> mainEvent;
    // A deque, as events stay where they are made: listeners and triggeredEvents point at them.
    std::deque<engine::Event<>> events;
    std::vector<const engine::Event<>*> triggeredEvents;

    void TriggerEvent(int index);
};

}  // namespace game
