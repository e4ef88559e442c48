#include "game/scenes/WordLevelScene.h"

#include "engine/core/Scene.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hints/HintManager.h"
#include "game/level/GameLevelManager.h"
#include "game/scenes/BoardBuilder.h"
#include "game/scenes/Palette.h"
#include "game/scenes/PlaceholderScenes.h"
#include "game/scenes/UiFactory.h"

namespace game {
namespace {

constexpr float kW = 1080, kH = 1920;

bool SettingsOpen() { return GameSettingsManager::Instance && GameSettingsManager::Instance->GetSettingsState(); }

// A full-screen panel with a shaded backdrop, a card, a title and one button.
engine::AnimatedPanel& MakeResultPanel(engine::Transform& canvas, GameAssets& assets, const LevelSceneContent& look,
                                       const char* name, const char* title, const char* buttonText, engine::Color accent,
                                       std::function<void(engine::Button&)> onClick) {
    auto& panel = ui::MakePanel(canvas, name, {kW / 2, kH / 2}, {kW, kH}, false, look.panelShowSeconds, look.panelHideSeconds);
    auto& t = panel.transform();
    ui::MakeImage(t, "Shade", {kW / 2, kH / 2}, {kW, kH}, palette::kShade);
    ui::MakeImage(t, "Card", {kW / 2, kH / 2}, {820, 720}, palette::kPanel, assets.Sprite("rounded_card"));
    ui::MakeText(t, "Title", {kW / 2, kH / 2 + 200}, title, 84, palette::kInk);
    auto buttonRef = std::make_shared<engine::Ref<engine::Button>>();
    auto& button = ui::MakeButton(t, "Button", {kW / 2, kH / 2 - 180}, {460, 150}, accent, assets.Sprite("rounded_button"),
                                  [buttonRef, onClick] {
                                      if (*buttonRef) onClick(**buttonRef);
                                  });
    *buttonRef = &button;
    ui::MakeText(button.transform(), "Label", {kW / 2, kH / 2 - 180}, buttonText, 60, palette::kPanel);
    return panel;
}

}  // namespace

void BuildWordLevel(engine::Scene& scene, GameAssets& assets, std::size_t levelNumber) {
    const GameContent& content = assets.content();
    const WordLevel& level = content.levels.levels.at(levelNumber);
    const LevelSceneContent& look = content.levelScene;
    BuildSceneBasics(scene, assets);

    auto& canvasObject = scene.CreateObject("LevelCanvas");
    ui::MakeCanvas(canvasObject, 10);
    auto& canvas = canvasObject.transform();

    auto& keeper = canvasObject.AddComponent<GameLevelManager>();
    keeper.levelText = &ui::MakeText(canvas, "LevelText", {kW / 2, look.levelTextY}, "Level", 64, palette::kInk);

    // One bubble per word, centred in a row; a filled bubble pops over its empty socket.
    const auto words = level.words.size();
    const float rowStart = kW / 2 - look.bubbleSpacing * static_cast<float>(words - 1) / 2;
    for (std::size_t i = 0; i < words; ++i) {
        const engine::Vector2 at{rowStart + look.bubbleSpacing * static_cast<float>(i), look.bubbleRowY};
        ui::MakeImage(canvas, "BubbleSocket" + std::to_string(i), at, look.bubbleSize, palette::kBarBack, assets.Sprite("bubble_empty"));
        auto& bubble = ui::MakePanel(canvas, "Bubble" + std::to_string(i), at, look.bubbleSize, false, look.panelShowSeconds,
                                     look.panelHideSeconds);
        ui::MakeImage(bubble.transform(), "Fill", at, look.bubbleSize, palette::kTeal, assets.Sprite("bubble_filled"));
        keeper.levelBubble.emplace_back(&bubble);
    }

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
    auto& resultsObject = scene.CreateObject("ResultsCanvas");
    ui::MakeCanvas(resultsObject, 50);
    // The next button acts once: after its first accepted tap it takes no more, so the coins are
    // paid and the room is loaded one time only.
    keeper.winningScreenElement = &MakeResultPanel(resultsObject.transform(), assets, look, "WinPanel", "Well spelled!", "Next",
                                                   palette::kAccent, [keeperRef](engine::Button& button) {
                                                       if (!keeperRef || SettingsOpen()) return;
                                                       button.interactable = false;
                                                       keeperRef->OnNextLevel();
                                                   });
    keeper.losingcreenElement = &MakeResultPanel(resultsObject.transform(), assets, look, "LosePanel", "Out of moves", "Play again",
                                                 palette::kTeal, [keeperRef](engine::Button& button) {
                                                     if (!keeperRef || SettingsOpen()) return;
                                                     button.interactable = false;
                                                     keeperRef->OnPlayAgain();
                                                 });
    keeper.winningSFX = assets.Sound("winning");
    keeper.loosingSFX = assets.Sound("loosing");
}

}  // namespace game
