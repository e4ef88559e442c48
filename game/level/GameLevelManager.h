// The keeper of one level's progress: shows the level number, fills a bubble per solved word, shows
// the win panel after the last one, and on the next button pays the coins and leads to the room.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/TextLabel.h"
#include "engine/ui/AnimatedPanel.h"
#include "game/audio_settings/SFXManager.h"
#include "game/common/LevelCheckpoints.h"
#include "game/common/Economy.h"

namespace game {

class GameLevelManager : public LevelCheckpoints {
public:
    static inline engine::Ref<GameLevelManager> instance;
    Economy economy;  // what a win pays

    engine::Ref<engine::TextLabel> levelText;
    std::string levelLine = "Level {0}";  // the level counter's words, in the player's language
    std::vector<engine::Ref<engine::AnimatedPanel>> levelBubble;
    engine::Ref<engine::AnimatedPanel> winningScreenElement;
    engine::Ref<engine::AnimatedPanel> losingcreenElement;
    SFXClip winningSFX;
    SFXClip loosingSFX;
    int32_t currentCheckpoint = 0;

    void NextCheckpoint() override;
    void OnNextLevel();
    void OnTutroialNextLevel();
    void OnPlayAgain();
    void OnLevelComplete();
    void OnLevelFail();

protected:
    void Awake() override {
        instance = this;
        current = this;
    }
    void Start() override;

private:
    void UpdateLevelBubble();
    // The win's coins, saved together with the mark that the level is won, so that a kill before
    // the room's next button neither loses them nor lets the level be played and paid again.
    // `itemType` names the win for the analytics: "word" or "tutorial".
    void PayWin(int32_t coins, const char* itemType);
    engine::Routine C_LevelCompleted();
    engine::Routine C_NextLevel();
};

}  // namespace game
