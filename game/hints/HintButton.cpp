#include "game/hints/HintButton.h"

#include "engine/Engine.h"
#include "game/common/LevelEvents.h"
#include "game/hints/HintManager.h"

namespace game {

void HintButton::Start() {
    if (hintButton) hintButton->onClick.AddListener(this, &HintButton::OnGetHint);
    if (LevelEvents::current) LevelEvents::current->OnLevelStart.AddListener(this, &HintButton::CheckLevel);
    // The global UI comes up with the launch scene, where no hint can be had: hide it until a
    // word level starts rather than show it until the first level start.
    CheckLevel(0);
}

void HintButton::OnDestroy() {
    if (hintButton) hintButton->onClick.RemoveListener(this, &HintButton::OnGetHint);
    if (LevelEvents::current) LevelEvents::current->OnLevelStart.RemoveListener(this, &HintButton::CheckLevel);
}

void HintButton::CheckLevel(int32_t /*level*/) {
    if (!LevelEvents::current) return;
    const int32_t scene = engine().activeScene().buildIndex();
    gameObject().SetActive(LevelEvents::current->IsWordLevelScene(scene));
}

void HintButton::OnGetHint() {
    if (HintManager::instance) HintManager::instance->GetHint();
}

}  // namespace game
