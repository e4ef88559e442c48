#include "game/hints/HintButton.h"

#include "engine/Engine.h"
#include "game/common/LevelEvents.h"
#include "game/hints/HintManager.h"

namespace game {

void HintButton::Start() {
    if (hintButton) click_ = hintButton->onClick.Connect(this, &HintButton::OnGetHint);
    if (LevelEvents::current) levelStart_ = LevelEvents::current->OnLevelStart.Connect(this, &HintButton::CheckLevel);
    // The global UI comes up with the launch scene, where no hint can be had: hide it until a
    // word level starts rather than show it until the first level start.
    CheckLevel(0);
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
