// Changes the game's time scale and keeps the physics step proportional to it.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GameTimeManager : public engine::Component {
public:
    static inline engine::Ref<GameTimeManager> Instance;

    // The physics step as it stood when this manager was created; every change scales from it.
    float defaultFixedDeltaTime = 0.02f;

    void ChangeTimeScale(float value);

protected:
    void Awake() override;
};

}  // namespace game
