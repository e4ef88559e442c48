// Builds a word level's board from the board content and the level's layout: the card template,
// one collection per word, the shuffler with its tap-to-play control, the swapper and the popup.
#pragma once

#include <vector>

#include "engine/core/Template.h"
#include "engine/core/Scene.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Button.h"
#include "game/board/Collection.h"
#include "game/board/ShuffleManager.h"
#include "game/board/SwapingManager.h"
#include "game/board/TextPopup.h"
#include "game/content/BoardContent.h"
#include "game/content/WordLevel.h"
#include "game/scenes/GameAssets.h"

namespace game {

struct BoardObjects {
    engine::Ref<ShuffleManager> shuffleManager;
    engine::Ref<SwapingManager> swapingManager;
    engine::Ref<TextPopup> textPopup;
    // In the order of the level's words.
    std::vector<engine::Ref<Collection>> collections;
    engine::Ref<engine::AnimatedPanel> tapToPlay;
    engine::Ref<engine::Button> playButton;
    // The object whose scale every dealt card takes.
    engine::Ref<engine::GameObject> mainCardTransform;
};

// The card object template the collections deal from.
engine::ObjectTemplate MakeCardTemplate(GameAssets& assets, const BoardContent& content);

// Builds into `scene` (a camera is the caller's). The tap-to-play control goes below `uiCanvas`,
// an object with a Canvas; without one the board makes its own canvas.
BoardObjects BuildBoard(engine::Scene& scene, GameAssets& assets, const BoardContent& content, const WordLevel& level,
                        engine::Transform* uiCanvas = nullptr);

}  // namespace game
