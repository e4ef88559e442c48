// An optional end-screen manager: after a pause it shows a win or lose screen when a level ends,
// and on a win adds a fixed coin bonus (the economy's end-screen bonus) a moment later.
#pragma once

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/ui/AnimatedPanelGroup.h"
#include "game/common/Economy.h"

namespace game {

class UIManager : public engine::Component {
public:
    static inline engine::Ref<UIManager> Instance;

    engine::Ref<engine::AnimatedPanelGroup> winScreenUIEG;
    engine::Ref<engine::AnimatedPanelGroup> loseScreenUIEG;
    float delayBeforeShowingLevelEndScreen = 3;
    float delayBeforeAddingCash = 1.5f;
    Economy economy;  // the bonus

    void Next();
    void Restart();

protected:
    void Awake() override { Instance = this; }
    void Start() override;
    void OnDisable() override;

private:
    void LevelFinished(bool won);
    engine::Routine C_ShowingLevelEndScreen(bool won);

    // From Start to OnDisable.
    engine::Connection levelEnd_;
};

}  // namespace game
