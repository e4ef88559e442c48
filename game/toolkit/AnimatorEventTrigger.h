// Named and numbered events for animation clips to raise: a clip's event calls FireEventIndex
// or FireEventId through the animator on the same object.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace game {

class AnimatorEventTrigger : public engine::Component {
public:
    struct CustomAnimationEvent {
        std::string id;
        engine::Event<> customEvent;
    };

    // A deque, as the map points into it.
    std::deque<CustomAnimationEvent> events;
    std::map<std::string, CustomAnimationEvent*, std::less<>> eventsDictionary;

    void FireEventIndex(int eventIndex);
    void FireEventId(std::string_view eventId);

protected:
    void Start() override;

private:
    engine::Connection byIndex_;
    engine::Connection byId_;
};

using CustomAnimationEvent = AnimatorEventTrigger::CustomAnimationEvent;

}  // namespace game
