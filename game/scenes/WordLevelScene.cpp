#include "game/scenes/WordLevelScene.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BoardLayout.h"
#include "game/hints/HintManager.h"
#include "game/level/GameLevelManager.h"
#include "game/scenes/BoardBuilder.h"
#include "game/scenes/LevelSceneParts.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneBasics.h"
#include "game/scenes/UiFactory.h"

namespace game {
namespace {

constexpr float kW = 1080;
// The board fills the reference frame between the progress bubbles and the play control, less a
// margin; a theme line takes a band under the bubbles. The margins are thin: a full row of seven
// with its clue before it, or ten rows with a clue under the last, keeps cards and clues at 9 mm
// on a 6.1" phone only just.
constexpr float kBoardSide = 15;
constexpr float kBoardBottom = 510;
constexpr float kBoardGapBelowBubbles = 12;
constexpr float kThemeBand = 76;
constexpr float kThemeSize = 50;
// The hand rests this many pixels right of the home, by the hint button.
constexpr float kHomeBeside = 120;
// The hint hand's fingertip in its box, from the centre, the hand upright (👆).
constexpr engine::Vector2 kHintTipShare{0, 0.46f};


}  // namespace

WorldBox WordLevelBoardArea(const GameContent& content, const WordLevel& level, const engine::ScreenInfo& screen) {
    const LevelSceneContent& look = content.levelScene;
    float top = look.bubbleRowY - look.bubbleSize.y / 2 - kBoardGapBelowBubbles;
    if (!level.theme.empty()) top -= kThemeBand;
    WorldBox area{{kBoardSide, kBoardBottom}, {kW - kBoardSide, top}};
    // A screen larger than the reference frame moves the UI above the board up to its safe top
    // and the UI below down to its safe bottom (and the sides out): the board takes that room too.
    const engine::Vector2 frame{(screen.width - screen.referenceWidth) / 2, (screen.height - screen.referenceHeight) / 2};
    area.min.x -= std::max(0.0f, frame.x - screen.safeX);
    area.max.x += std::max(0.0f, screen.safeX + screen.safeWidth - frame.x - screen.referenceWidth);
    area.min.y -= std::max(0.0f, frame.y - screen.safeY);
    area.max.y += std::max(0.0f, screen.safeY + screen.safeHeight - frame.y - screen.referenceHeight);
    return area;
}

void ShowView(engine::Camera& camera, const BoardView& view) {
    camera.orthographicSize = view.orthographicSize;
    const float z = camera.transform().position().z;
    camera.transform().SetPosition({view.center.x, view.center.y, z});
}

void MakeThemeLine(engine::Transform& canvas, const GameContent& content, const std::string& name, const std::string& text) {
    const LevelSceneContent& look = content.levelScene;
    const float y = look.bubbleRowY - look.bubbleSize.y / 2 - kBoardGapBelowBubbles / 2 - kThemeBand / 2;
    ui::MakeText(canvas, name, {kW / 2, y}, text, kThemeSize, palette::kAccentDark);
}

engine::Vector2 UiPointBelow(const engine::ScreenInfo& screen, engine::Vector2 reference) {
    const float frameBottom = (screen.height - screen.referenceHeight) / 2;
    return {reference.x, reference.y - std::max(0.0f, frameBottom - screen.safeY)};
}

BoardView WordLevelView(const GameContent& content, const WordLevel& level, const engine::ScreenInfo& screen) {
    return FitBoardView(BoardBounds(level, content.board), WordLevelBoardArea(content, level, screen));
}

void BuildWordLevel(engine::Scene& scene, GameAssets& assets, std::size_t levelNumber) {
    const GameContent& content = assets.content();
    const WordLevel& level = content.levels.levels.at(levelNumber);
    engine::Camera& camera = BuildSceneBasics(scene, assets);
    // Cards as large as the level's slots allow: the camera shows the board's box and no more.
    const BoardView view = WordLevelView(content, level, scene.engine().screen());
    ShowView(camera, view);

    const LevelKeeper parts = BuildLevelKeeper(scene, assets, level.words.size(),
                                               static_cast<int32_t>(level.words.size()) * content.economy.coinsPerWord,
                                               [](GameLevelManager& keeper) { keeper.OnNextLevel(); });
    GameLevelManager& keeper = *parts.keeper;
    engine::Transform& canvas = *parts.canvas;
    if (!level.theme.empty()) MakeThemeLine(canvas, content, "Theme", level.theme);

    const BoardObjects board = BuildBoard(scene, assets, content.board, level, &canvas);
    // The solved word's popup keeps the size it has in the default view, whatever the zoom.
    const float unzoom = kDefaultPixelsPerUnit / view.pixelsPerUnit();
    if (board.textPopup) board.textPopup->transform().SetLocalScale({unzoom, unzoom, 1});

    // The hint pointer rests beside its home spot, off the board, until a hint moves it. The home
    // is written in the default view's units, so it stays by the hint button whatever the board's zoom.
    const engine::Vector2 handSize = content.hint.pointerSize;
    const engine::Vector2 tip{handSize.x * kHintTipShare.x, handSize.y * kHintTipShare.y};
    const engine::Vector2 homeOnScreen = content.hint.home * kDefaultPixelsPerUnit + engine::Vector2{kW / 2 + kHomeBeside, 960};
    const engine::Vector2 homeAt = ScreenToView(view, homeOnScreen) + tip;
    auto& home = scene.CreateObject("HintHome");
    home.transform().SetPosition({homeAt.x, homeAt.y, 0});
    const GuideHand hand = BuildGuideHand(scene, "HintPointer", assets.Sprite("hint_pointer"), handSize, tip, 500, {homeAt.x, homeAt.y, -1});
    auto& hints = scene.CreateObject("HintManager").AddComponent<HintManager>();
    hints.pointerTransform = hand.pointer;
    hints.hand = hand.hand;
    hints.handTip = tip;
    hints.homeTransform = &home;
    // The button sits at a spot of the reference frame that a screen of another shape moves; the
    // home keeps to the button.
    constexpr engine::Vector2 kHintButtonCentre{kW - 120, 150};
    hints.homeBy = scene.engine().persistentScene().Find("HintButton");
    hints.homeBeside = homeOnScreen - kHintButtonCentre;
    hints.pointerDuration = content.hint.pointerDuration;
    hints.economy = content.economy;

    engine::Ref<GameLevelManager> keeperRef(keeper);
    keeper.losingcreenElement = &MakeResultPanel(*parts.resultsCanvas, assets, "LosePanel", "Out of moves", "Play again",
                                                 palette::kTeal, [keeperRef] {
                                                     if (keeperRef) keeperRef->OnPlayAgain();
                                                 });
    keeper.loosingSFX = assets.Sound("loosing");
}

}  // namespace game
