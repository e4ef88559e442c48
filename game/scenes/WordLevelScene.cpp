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
namespace {

// The hint hand's fingertip in its box, from the centre, the hand upright (👆).
constexpr engine::Vector2 kHintTipShare{0, 0.46f};
// The hand rests this far right of its home, by the hint button.
constexpr float kHomeBeside = 1.2f;

}  // namespace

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
    const engine::Vector2 handSize = content.hint.pointerSize;
    const engine::Vector2 tip{handSize.x * kHintTipShare.x, handSize.y * kHintTipShare.y};
    const engine::Vector2 homeAt = content.hint.home + engine::Vector2{kHomeBeside, 0} + tip;
    auto& home = scene.CreateObject("HintHome");
    home.transform().SetPosition({homeAt.x, homeAt.y, 0});
    const GuideHand hand = BuildGuideHand(scene, "HintPointer", assets.Sprite("hint_pointer"), handSize, tip, 500, {homeAt.x, homeAt.y, -1});
    auto& hints = scene.CreateObject("HintManager").AddComponent<HintManager>();
    hints.pointerTransform = hand.pointer;
    hints.hand = hand.hand;
    hints.handTip = tip;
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
