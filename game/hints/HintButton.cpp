#include "game/hints/HintButton.h"

#include "engine/Engine.h"
#include "game/hints/HintManager.h"
#include "game/level/LevelManager.h"

namespace game {

void HintButton::Start() {
    if (hintButton) click_ = hintButton->onClick.Connect(this, &HintButton::OnGetHint);
    if (LevelManager::Instance) levelStart_ = LevelManager::Instance->OnLevelStart.Connect(this, &HintButton::CheckLevel);
    // The global UI comes up with the launch scene, where no hint can be had: hide it until a
    // word level starts rather than show it until the first level start.
    CheckLevel(0);
}

void HintButton::CheckLevel(int32_t /*level*/) {
    if (!LevelManager::Instance) return;
    const int32_t scene = engine().activeScene().buildIndex();
    gameObject().SetActive(scene >= LevelManager::Instance->firstLevelIndex && scene <= LevelManager::Instance->lastLevelIndex);
}

void HintButton::OnGetHint() {
    if (HintManager::instance) HintManager::instance->GetHint();
}

}  // namespace game
