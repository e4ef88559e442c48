// What every level scene around a board has, the word levels and the tutorial alike: the progress
// keeper with its level text, one bubble per word in a centred row, and the result panels.
#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Button.h"
#include "game/level/GameLevelManager.h"
#include "game/scenes/GameAssets.h"

namespace game {

struct LevelKeeper {
    GameLevelManager* keeper;
    engine::Transform* canvas;         // the level's UI canvas (text, bubbles, play control)
    engine::Transform* resultsCanvas;  // above it: the result panels
};

// The keeper on a new UI canvas, its text and `words` bubbles, the win panel (showing the `coins`
// it pays) and its sound. The win panel's button calls `next` once: after its first accepted tap it takes no more, so the coins are
// paid and the room is loaded one time only. A tap while the settings screen is open does nothing.
LevelKeeper BuildLevelKeeper(engine::Scene& scene, GameAssets& assets, std::size_t words, int32_t coins,
                             std::function<void(GameLevelManager&)> next);

// A full-screen result panel on `canvas`: a shaded backdrop, a card, a title and one button that
// calls `onClick` once, as the win panel's does.
engine::AnimatedPanel& MakeResultPanel(engine::Transform& canvas, GameAssets& assets, const char* name, const std::string& title,
                                       const std::string& buttonText, engine::Color accent, std::function<void()> onClick);

}  // namespace game
