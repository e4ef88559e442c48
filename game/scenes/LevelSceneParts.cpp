#include "game/scenes/LevelSceneParts.h"

#include <memory>
#include <string>

#include "game/audio_settings/GameSettingsManager.h"
#include "game/scenes/Palette.h"
#include "game/scenes/UiFactory.h"

namespace game {
namespace {

constexpr float kW = 1080, kH = 1920;

bool SettingsOpen() { return GameSettingsManager::Instance && GameSettingsManager::Instance->GetSettingsState(); }

}  // namespace

engine::AnimatedPanel& MakeResultPanel(engine::Transform& canvas, GameAssets& assets, const char* name, const char* title,
                                       const char* buttonText, engine::Color accent, std::function<void()> onClick) {
    const LevelSceneContent& look = assets.content().levelScene;
    auto& panel = ui::MakePanel(canvas, name, {kW / 2, kH / 2}, {kW, kH}, false, look.panelShowSeconds, look.panelHideSeconds);
    auto& t = panel.transform();
    ui::MakeImage(t, "Shade", {kW / 2, kH / 2}, {kW, kH}, palette::kShade);
    ui::MakeImage(t, "Card", {kW / 2, kH / 2}, {820, 720}, palette::kPanel, assets.Sprite("rounded_card"));
    ui::MakeText(t, "Title", {kW / 2, kH / 2 + 200}, title, 84, palette::kInk);
    auto buttonRef = std::make_shared<engine::Ref<engine::Button>>();
    auto& button = ui::MakeButton(t, "Button", {kW / 2, kH / 2 - 180}, {460, 150}, accent, assets.Sprite("rounded_button"),
                                  [buttonRef, onClick] {
                                      if (!*buttonRef || SettingsOpen()) return;
                                      (*buttonRef)->interactable = false;
                                      onClick();
                                  });
    *buttonRef = &button;
    ui::MakeText(button.transform(), "Label", {kW / 2, kH / 2 - 180}, buttonText, 60, palette::kPanel);
    return panel;
}

LevelKeeper BuildLevelKeeper(engine::Scene& scene, GameAssets& assets, std::size_t words, std::function<void(GameLevelManager&)> next) {
    const LevelSceneContent& look = assets.content().levelScene;
    auto& canvasObject = scene.CreateObject("LevelCanvas");
    ui::MakeCanvas(canvasObject, 10);
    auto& canvas = canvasObject.transform();

    auto& keeper = canvasObject.AddComponent<GameLevelManager>();
    keeper.levelText = &ui::MakeText(canvas, "LevelText", {kW / 2, look.levelTextY}, "Level", 64, palette::kInk);

    // A filled bubble pops over its empty socket.
    const float rowStart = kW / 2 - look.bubbleSpacing * static_cast<float>(words > 0 ? words - 1 : 0) / 2;
    for (std::size_t i = 0; i < words; ++i) {
        const engine::Vector2 at{rowStart + look.bubbleSpacing * static_cast<float>(i), look.bubbleRowY};
        ui::MakeImage(canvas, "BubbleSocket" + std::to_string(i), at, look.bubbleSize, palette::kBarBack, assets.Sprite("bubble_empty"));
        auto& bubble = ui::MakePanel(canvas, "Bubble" + std::to_string(i), at, look.bubbleSize, false, look.panelShowSeconds,
                                     look.panelHideSeconds);
        ui::MakeImage(bubble.transform(), "Fill", at, look.bubbleSize, palette::kTeal, assets.Sprite("bubble_filled"));
        keeper.levelBubble.emplace_back(&bubble);
    }

    auto& resultsObject = scene.CreateObject("ResultsCanvas");
    ui::MakeCanvas(resultsObject, 50);
    engine::Ref<GameLevelManager> keeperRef(keeper);
    keeper.winningScreenElement = &MakeResultPanel(resultsObject.transform(), assets, "WinPanel", "Well spelled!", "Next",
                                                   palette::kAccent, [keeperRef, next] {
                                                       if (keeperRef) next(*keeperRef);
                                                   });
    keeper.winningSFX = assets.Sound("winning");
    return {&keeper, &canvas, &resultsObject.transform()};
}

}  // namespace game
