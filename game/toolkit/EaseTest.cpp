#include "game/toolkit/EaseTest.h"

#include "engine/core/Engine.h"

namespace game {

void EaseTest::Update() {
    if (engine().input().GetKeyDown(engine::Key::Space)) StartRoutine(C_Ease());
}

engine::Routine EaseTest::C_Ease() {
    const double start = time().time();
    while (!engine::TimeReached(time().time(), start + duration)) {
        const float s = motionType.Evaluate(static_cast<float>((time().time() - start) / duration));
        transform().SetLocalScale({s, s, s});
        co_await engine::NextFrame();
    }
    transform().SetLocalScale({1, 1, 1});
}

}  // namespace game
