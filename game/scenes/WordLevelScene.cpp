#include "game/scenes/WordLevelScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIRect.h"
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
// margin; a theme line takes a band under the bubbles. The margins are thin: the widest boards,
// with room for a picked card's neighbours to step aside, keep cards and clues at 8.75 mm on a
// 6.1" phone only just.
constexpr float kBoardSide = 15;
constexpr float kBoardBottom = 510;
constexpr float kBoardGapBelowBubbles = 12;
constexpr float kThemeBand = 76;
constexpr float kThemeSize = 50;
// The hand rests this many pixels right of the home, by the hint button.
constexpr float kHomeBeside = 120;
// The hint hand's fingertip in its box, from the centre, the hand upright (👆).
constexpr engine::Vector2 kHintTipShare{0, 0.46f};
// However much room a screen leaves, a card's face grows no larger than this (about what a phone
// shows of the few largest boards): a tablet's board stays a board, not a handful of tiles.
constexpr float kLargestCardPixels = kW / 4;
// The floating word's letters in the game's bold face: wide capitals take about this share of the
// font's size, and the word keeps this many pixels from the screen's safe edges.
constexpr float kPopupLetterShare = 0.8f;
constexpr float kPopupEdgeGap = 24;
// On a screen wider than tall the level's UI stands in a column at the safe area's left, as wide as
// the play control and the longest row of bubbles with a margin, and the board takes the rest of the safe area, all its height but the bands
// that the gear takes at the top right and the hint button at the bottom right. The column's top
// half drops so that the title clears the balance; the play control rises towards its middle.
constexpr float kColumnWidth = 760;
// A theme line longer than the column's room for text takes a smaller size there; a line of the
// game's face is about this share of its size wide a character.
constexpr float kColumnTextRoom = 700;
constexpr float kTextShare = 0.6f;
constexpr float kColumnDrop = 300;
constexpr float kColumnPlayRise = 200;
constexpr float kWideBoardTop = 175;
constexpr float kWideBoardBottom = 240;

// The reference frame's rectangle of the screen's safe area (the frame's bottom left is 0, 0).
WorldBox SafeInFrame(const engine::ScreenInfo& screen) {
    const engine::Vector2 frame{(screen.width - screen.referenceWidth) / 2, (screen.height - screen.referenceHeight) / 2};
    return {{screen.safeX - frame.x, screen.safeY - frame.y},
            {screen.safeX + screen.safeWidth - frame.x, screen.safeY + screen.safeHeight - frame.y}};
}

// The largest scale a card of either board reaches.
float LargestCardScale(const GameContent& content) {
    const BoardContent& board = content.board;
    return std::max(LargestCardScale(board.card.restScale, board.card, board.collection),
                    LargestCardScale(board.card.restScale, content.tutorial.card, content.tutorial.collection));
}

// How far the column moves an element of the level's UI from its place in the reference frame.
engine::Vector2 ColumnShift(bool upper) { return {kColumnWidth / 2 - kW / 2, upper ? -kColumnDrop : kColumnPlayRise}; }

}  // namespace

bool IsWide(const engine::ScreenInfo& screen) { return screen.width > screen.height; }

WorldBox WordLevelBoardArea(const GameContent& content, const WordLevel& level, const engine::ScreenInfo& screen) {
    if (IsWide(screen)) {
        const WorldBox safe = SafeInFrame(screen);
        return {{safe.min.x + kColumnWidth, safe.min.y + kWideBoardBottom}, {safe.max.x - kBoardSide, safe.max.y - kWideBoardTop}};
    }
    const LevelSceneContent& look = content.levelScene;
    float top = look.bubbleRowY - look.bubbleSize.y / 2 - kBoardGapBelowBubbles;
    if (!level.theme.empty()) top -= kThemeBand;
    WorldBox area{{kBoardSide, kBoardBottom}, {kW - kBoardSide, top}};
    // The UI above the board keeps to the screen's safe top and the UI below to its safe bottom
    // (the sides likewise): a larger screen gives the board that room too, a notch or bar inside
    // the frame takes it away.
    const WorldBox safe = SafeInFrame(screen);
    area.min = area.min + safe.min;
    area.max = area.max + safe.max - engine::Vector2{screen.referenceWidth, screen.referenceHeight};
    return area;
}

void ShowView(engine::Camera& camera, const BoardView& view) {
    camera.orthographicSize = view.orthographicSize;
    const float z = camera.transform().position().z;
    camera.transform().SetPosition({view.center.x, view.center.y, z});
}

void MakeThemeLine(engine::Transform& canvas, const GameContent& content, const std::string& name, const std::string& text,
                   const engine::ScreenInfo& screen) {
    const LevelSceneContent& look = content.levelScene;
    const float y = look.bubbleRowY - look.bubbleSize.y / 2 - kBoardGapBelowBubbles / 2 - kThemeBand / 2;
    // Letters, not bytes, and the phone's width too: a translated line may be longer than the English.
    const float wide = kTextShare * kThemeSize * static_cast<float>(BoardLetters(text).size());
    const float room = IsWide(screen) ? kColumnTextRoom : kW - 60;
    const float size = wide > room ? kThemeSize * room / wide : kThemeSize;
    ui::MakeText(canvas, name, {kW / 2, y}, text, size, palette::kAccentDark);
}

engine::Vector2 UiPointBelow(const engine::ScreenInfo& screen, engine::Vector2 reference) {
    if (IsWide(screen)) return reference + ColumnShift(false) + SafeInFrame(screen).min;
    const float frameBottom = (screen.height - screen.referenceHeight) / 2;
    return {reference.x, reference.y - std::max(0.0f, frameBottom - screen.safeY)};
}

void StandBesideBoard(engine::Transform& canvas, const engine::ScreenInfo& screen) {
    if (!IsWide(screen)) return;
    for (engine::Transform* child : canvas.children()) {
        auto* rect = child->gameObject().GetComponent<engine::UIRect>();
        if (!rect) continue;
        const bool upper = child->position().y > screen.referenceHeight / 2;
        const engine::Vector2 shift = ColumnShift(upper);
        child->SetPosition(child->position() + engine::Vector3{shift.x, shift.y, 0});
        rect->anchor = engine::Vector2{0, upper ? 1.0f : 0.0f};
    }
}

BoardView WordLevelView(const GameContent& content, const WordLevel& level, const engine::ScreenInfo& screen) {
    // A picked or pulsing card counts at its largest, so that it never crosses the board's edge.
    const WorldBox reach = BoardReach(level, content.board, LargestCardScale(content));
    return FitBoardView(reach, WordLevelBoardArea(content, level, screen), kLargestCardPixels / content.board.card.size.x);
}

void FitWordPopup(TextPopup& popup, const PopupContent& look, const WordLevel& level, const BoardView& view,
                  const engine::ScreenInfo& screen) {
    // The word keeps the size it has in the default view, whatever the zoom.
    const float unzoom = kDefaultPixelsPerUnit / view.pixelsPerUnit();
    popup.transform().SetLocalScale({unzoom, unzoom, 1});
    std::size_t letters = 0;
    for (const WordSlot& slot : level.words) letters = std::max(letters, BoardLetters(slot.word).size());
    // Where the longest word's box reaches from the popup's own spot, all along its motion.
    WorldBox path{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    constexpr int kSamples = 64;
    for (int i = 0; i <= kSamples; ++i) {
        const float t = static_cast<float>(i) / kSamples;
        const engine::Vector3 at = look.restPosition + (look.targetPosition - look.restPosition) * look.positionCurve.Evaluate(t);
        const engine::Vector3 scale = look.restScale + (look.targetScale - look.restScale) * look.scaleCurve.Evaluate(t);
        const engine::Vector2 half{static_cast<float>(letters) * kPopupLetterShare * look.fontSize * std::fabs(scale.x) / 2,
                                   look.fontSize * std::fabs(scale.y) / 2};
        path.min = {std::min(path.min.x, at.x - half.x), std::min(path.min.y, at.y - half.y)};
        path.max = {std::max(path.max.x, at.x + half.x), std::max(path.max.y, at.y + half.y)};
    }
    path.min = path.min * unzoom;
    path.max = path.max * unzoom;
    // The popup rises from the world's origin unless that would carry the word past the screen's
    // safe edge: then it slides in, as little as it must (centred when the word is wider than the room).
    const WorldBox safe = SafeInFrame(screen);
    const engine::Vector2 gap{kPopupEdgeGap, kPopupEdgeGap};
    const engine::Vector2 low = ScreenToView(view, safe.min + gap) - path.min, high = ScreenToView(view, safe.max - gap) - path.max;
    auto slide = [](float at, float lowest, float highest) { return lowest > highest ? (lowest + highest) / 2 : std::clamp(at, lowest, highest); };
    popup.transform().SetPosition({slide(0, low.x, high.x), slide(0, low.y, high.y), 0});
}

void BuildWordLevel(engine::Scene& scene, GameAssets& assets, std::size_t levelNumber) {
    const GameContent& content = assets.content();
    const WordLevel& level = assets.LevelsFor(scene.engine().prefs()).levels.at(levelNumber);
    engine::Camera& camera = BuildSceneBasics(scene, assets);
    // Cards as large as the level's slots allow: the camera shows the board's box and no more.
    const BoardView view = WordLevelView(content, level, scene.engine().screen());
    ShowView(camera, view);

    const LevelKeeper parts = BuildLevelKeeper(scene, assets, level.words.size(),
                                               static_cast<int32_t>(level.words.size()) * content.economy.coinsPerWord,
                                               [](GameLevelManager& keeper) { keeper.OnNextLevel(); });
    GameLevelManager& keeper = *parts.keeper;
    engine::Transform& canvas = *parts.canvas;
    if (!level.theme.empty()) MakeThemeLine(canvas, content, "Theme", level.theme, scene.engine().screen());

    const BoardObjects board = BuildBoard(scene, assets, content.board, level, &canvas);
    if (board.textPopup) FitWordPopup(*board.textPopup, content.board.popup, level, view, scene.engine().screen());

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
    keeper.losingcreenElement = &MakeResultPanel(*parts.resultsCanvas, assets, "LosePanel", assets.TextsFor(scene.engine().prefs())("lose.title"),
                                                 assets.TextsFor(scene.engine().prefs())("lose.again"),
                                                 palette::kTeal, [keeperRef] {
                                                     if (keeperRef) keeperRef->OnPlayAgain();
                                                 });
    keeper.loosingSFX = assets.Sound("loosing");
    StandBesideBoard(canvas, scene.engine().screen());
}

}  // namespace game
