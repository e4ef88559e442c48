/*
 * Activates the banner's object and fades its group in; the object's active state is what stops a
 * second fade.
 */
#include "game/rooms/RoomCompleteBanner.h"

#include "engine/anim/Tween.h"

namespace game {

void RoomCompleteBanner::Show() {
    if (shown()) return;
    gameObject().SetActive(true);
    StartRoutine(C_FadeIn());
}

engine::Routine RoomCompleteBanner::C_FadeIn() {
    co_await engine::Tween(time(), kFadeSeconds, group, [&](float t) {
        if (group) group->alpha = t;
    });
    // Ends the fade fully opaque, whatever its last frame left.
    if (group) group->alpha = 1;
}

}  // namespace game
