/*
 * Polls the space key each frame and runs a routine that feeds the tween's eased value into a
 * uniform scale.
 */
#include "game/toolkit/EaseTest.h"

#include "engine/anim/Tween.h"
#include "engine/Engine.h"

namespace game {

void EaseTest::Update() {
    if (engine().input().GetKeyDown(engine::Key::Space)) StartRoutine(C_Ease());
}

engine::Routine EaseTest::C_Ease() {
    co_await engine::Tween(time(), duration, motionType, engine::CurveLimit::None, {},
                           [&](float s) { transform().SetLocalScale({s, s, s}); });
    // Ends on exactly full size, whatever the last eased value was.
    transform().SetLocalScale({1, 1, 1});
}

}  // namespace game
