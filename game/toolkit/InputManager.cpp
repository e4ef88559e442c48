/*
 * Routes level events and application pauses into SetInput, which switches the flag and the stick
 * together. The event handlers set roundRunning before they call it, because SetInput refuses to
 * enable while that flag is false. Turning input off is never refused.
 */
#include "game/toolkit/InputManager.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace game {

void InputManager::Awake() {
    Instance = this;
    if (joystick) joystick->SetDeadZone(std::fabs(joystickDeadZone));
}

void InputManager::Start() {
    // Counts as running from the start, so input can be enabled before a load has been reported,
    // or without level events at all.
    roundRunning = true;
    LevelEvents* levels = LevelEvents::current.get();
    if (!levels) return;
    loadStart_ = levels->OnLoadStart.Connect(this, &InputManager::OnLoadStart);
    loadEnd_ = levels->OnLoadEnd.Connect(this, &InputManager::OnLoadEnd);
    levelEnd_ = levels->OnLevelEnd.Connect(this, &InputManager::OnLevelEnd);
}

void InputManager::SetInput(bool enabled) {
    if (enabled && !roundRunning) return;
    inputEnabled = enabled;
    // A scene without a stick still keeps the flag, so game code reading it stays right.
    if (!joystick) return;
    joystick->gameObject().SetActive(enabled);
    // Clears the last direction, so GetMoveInput does not go on reporting a drag that was cut off.
    if (!enabled) joystick->Reset();
}

engine::Vector2 InputManager::GetMoveInput() const { return joystick ? joystick->Direction() : engine::Vector2{}; }

void InputManager::InitializeCam(engine::Camera* cam) {
    if (joystick) joystick->mainCam = cam;
}

void InputManager::OnLoadStart() {
    roundRunning = false;
    SetInput(false);
}

void InputManager::OnLoadEnd() {
    roundRunning = true;
    SetInput(true);
}

void InputManager::OnLevelEnd(bool /*won*/) {
    roundRunning = false;
    SetInput(false);
}

// Resuming passes the same gate: after a level has ended, input stays off.
void InputManager::OnApplicationPause(bool paused) { SetInput(!paused); }

}  // namespace game
