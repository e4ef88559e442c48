#include "game/hints/HintButton.h"

#include "engine/core/Engine.h"
#include "game/hints/HintManager.h"
#include "game/level/LevelManager.h"

namespace game {

void HintButton::Start() {
    if (hintButton) hintButton->onClick.AddListener(this, &HintButton::OnGetHint);
    if (LevelManager::Instance) LevelManager::Instance->OnLevelStart.AddListener(this, &HintButton::CheckLevel);
}

void HintButton::OnDestroy() {
    if (hintButton) hintButton->onClick.RemoveListener(this, &HintButton::OnGetHint);
    if (LevelManager::Instance) LevelManager::Instance->OnLevelStart.RemoveListener(this, &HintButton::CheckLevel);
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
