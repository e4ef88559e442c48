#include "game/toolkit/InputManager.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace game {

void InputManager::Awake() {
    Instance = this;
    if (joystick) joystick->SetDeadZone(std::fabs(joystickDeadZone));
}

void InputManager::Start() {
    roundRunning = true;
    levels_ = LevelEvents::current;
    if (!levels_) return;
    levels_->OnLoadStart.AddListener(this, &InputManager::OnLoadStart);
    levels_->OnLoadEnd.AddListener(this, &InputManager::OnLoadEnd);
    levels_->OnLevelEnd.AddListener(this, &InputManager::OnLevelEnd);
}

void InputManager::OnDestroy() {
    if (!levels_) return;
    levels_->OnLoadStart.RemoveListener(this, &InputManager::OnLoadStart);
    levels_->OnLoadEnd.RemoveListener(this, &InputManager::OnLoadEnd);
    levels_->OnLevelEnd.RemoveListener(this, &InputManager::OnLevelEnd);
}

void InputManager::SetInput(bool enabled) {
    if (enabled && !roundRunning) return;
    inputEnabled = enabled;
    // A scene without a stick still keeps the flag, so game code reading it stays right.
    if (!joystick) return;
    joystick->gameObject().SetActive(enabled);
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

void InputManager::OnApplicationPause(bool paused) { SetInput(!paused); }

}  // namespace game
