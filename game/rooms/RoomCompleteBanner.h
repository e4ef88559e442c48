// The moment a room is complete, on screen: "Room complete!" and a glimpse of the room that comes
// next, faded in over the floor once the room has completed and its last tag has gone, and kept
// until the player leaves. It holds nothing up: the swing, the confetti and the next button run
// as they would without it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/CanvasGroup.h"
#include "engine/routine/Routine.h"

namespace game {

class RoomCompleteBanner : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.3f;

    engine::Ref<engine::CanvasGroup> group;

    // Shows the banner (hidden until then) and fades it in; a second call changes nothing.
    void Show();
    bool shown() const { return gameObject().activeSelf(); }

private:
    engine::Routine C_FadeIn();
};

}  // namespace game
