// Gates the on-screen stick by the level flow: shown and live only while a level runs, hidden and
// reset when a load starts, a level ends, the application pauses or the game turns input off.
#pragma once

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/input/Joystick.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "game/common/LevelEvents.h"

namespace game {

class InputManager : public engine::Component {
public:
    static inline engine::Ref<InputManager> Instance;

    engine::Ref<engine::Joystick> joystick;
    // Handed to the joystick when the manager is created.
    float joystickDeadZone = 0.05f;
    // Input can only be turned on while this holds: from a load's end to the next load or level end.
    bool roundRunning = false;
    bool inputEnabled = false;

    void SetInput(bool enabled);
    bool InputEnabled() const { return inputEnabled; }
    // The stick's direction, snapped on the axes whose snap flag is set; (0, 0) without a stick.
    engine::Vector2 GetMoveInput() const;
    void InitializeCam(engine::Camera* cam);

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnLoadStart();
    void OnLoadEnd();
    void OnLevelEnd(bool won);

    engine::Connection loadStart_;
    engine::Connection loadEnd_;
    engine::Connection levelEnd_;
};

}  // namespace game
