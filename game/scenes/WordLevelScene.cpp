#include "game/scenes/WordLevelScene.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hints/HintManager.h"
#include "game/level/GameLevelManager.h"
#include "game/scenes/BoardBuilder.h"
#include "game/scenes/LevelSceneParts.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneBasics.h"
#include "game/scenes/UiFactory.h"

namespace game {

void BuildWordLevel(engine::Scene& scene, GameAssets& assets, std::size_t levelNumber) {
    const GameContent& content = assets.content();
    const WordLevel& level = content.levels.levels.at(levelNumber);
    BuildSceneBasics(scene, assets);

    const LevelKeeper parts =
        BuildLevelKeeper(scene, assets, level.words.size(), [](GameLevelManager& keeper) { keeper.OnNextLevel(); });
    GameLevelManager& keeper = *parts.keeper;
    engine::Transform& canvas = *parts.canvas;

    BuildBoard(scene, assets, content.board, level, &canvas);

    // The hint pointer rests beside its home spot, off the board, until a hint moves it.
    auto& home = scene.CreateObject("HintHome");
    home.transform().SetPosition({content.hint.home.x, content.hint.home.y, 0});
    auto& pointer = scene.CreateObject("HintPointer");
    pointer.transform().SetPosition({content.hint.home.x + 1.2f, content.hint.home.y, -1});
    auto& pointerLook = pointer.AddComponent<engine::SpriteRenderer>();
    pointerLook.sprite = assets.Sprite("hint_pointer");
    pointerLook.size = content.hint.pointerSize;
    pointerLook.sortingOrder = 500;
    auto& hints = scene.CreateObject("HintManager").AddComponent<HintManager>();
    hints.pointerTransform = &pointer;
    hints.homeTransform = &home;
    hints.pointerDuration = content.hint.pointerDuration;

    engine::Ref<GameLevelManager> keeperRef(keeper);
    keeper.losingcreenElement = &MakeResultPanel(*parts.resultsCanvas, assets, "LosePanel", "Out of moves", "Play again",
                                                 palette::kTeal, [keeperRef] {
                                                     if (keeperRef) keeperRef->OnPlayAgain();
                                                 });
    keeper.loosingSFX = assets.Sound("loosing");
}

}  // namespace game
