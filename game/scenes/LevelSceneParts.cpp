/*
 * Builds the UI around a level's board on two canvases: the lower one holds the progress keeper,
 * its level text and the word bubbles, the upper one the win panel. The keeper is created first
 * and then given references to the parts it drives. A tap on a result button passes the guards in
 * MakeResultPanel, then reaches the caller's callback, which for the win panel hands the keeper on
 * to `next`.
 */
#include "game/scenes/LevelSceneParts.h"

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/scenes/Palette.h"
#include "game/scenes/UiFactory.h"

namespace game {
namespace {

constexpr float kW = 1080, kH = 1920;

// False when no settings manager exists, so the result buttons still work in a scene started
// without one.
bool SettingsOpen() { return GameSettingsManager::Instance && GameSettingsManager::Instance->GetSettingsState(); }

// What the win panel pays, under its title: "+3" and a coin, the pair about the panel's middle.
void AddEarnedLine(engine::AnimatedPanel& panel, GameAssets& assets, int32_t coins) {
    constexpr float kY = kH / 2 + 40, kSize = 96;
    const std::string text = "+" + std::to_string(coins);
    // Text is centred in its box: a rough width (0.6 of the size a character) puts the coin after it.
    const float textWidth = 0.6f * kSize * static_cast<float>(text.size());
    // For "+3" the width comes to 115.2, so the text centred at 487.2 ends at 544.8; the coin,
    // centred at 621.6 with a picture about 89 wide, starts near 577. The gap stays about 32 for
    // longer amounts, as the text's end and the coin move right together.
    ui::MakeText(panel.transform(), "Earned", {kW / 2 - kSize * 0.55f, kY}, text, kSize, palette::kAccentDark);
    // The coin glyph takes 0.62 of its box.
    ui::MakeImage(panel.transform(), "EarnedCoin", {kW / 2 + textWidth * 0.5f + 24, kY}, {kSize * 1.5f, kSize * 1.5f}, {1, 1, 1, 1},
                  assets.Sprite("icon_coin"));
}

}  // namespace

engine::AnimatedPanel& MakeResultPanel(engine::Transform& canvas, GameAssets& assets, const char* name, const std::string& title,
                                       const std::string& buttonText, engine::Color accent, std::function<void()> onClick) {
    const LevelSceneContent& look = assets.content().levelScene;
    auto& panel = ui::MakePanel(canvas, name, {kW / 2, kH / 2}, {kW, kH}, false, look.panelShowSeconds, look.panelHideSeconds);
    auto& t = panel.transform();
    ui::MakeImage(t, "Shade", {kW / 2, kH / 2}, {kW, kH}, palette::kShade);
    ui::MakeImage(t, "Card", {kW / 2, kH / 2}, {820, 720}, palette::kPanel, assets.Sprite("rounded_card"));
    ui::MakeText(t, "Title", {kW / 2, kH / 2 + 200}, title, FittedFontSize(title, 84, 740), palette::kInk);
    // The click handler has to exist before the button it disables, so it captures a shared holder
    // that is filled in once MakeButton returns.
    auto buttonRef = std::make_shared<engine::Ref<engine::Button>>();
    auto& button = ui::MakeButton(t, "Button", {kW / 2, kH / 2 - 180}, {460, 150}, accent, assets.Sprite("rounded_button"),
                                  [buttonRef, onClick] {
                                      // Returning before the button is disabled keeps it usable
                                      // after the settings screen closes.
                                      if (!*buttonRef || SettingsOpen()) return;
                                      (*buttonRef)->interactable = false;
                                      onClick();
                                  });
    *buttonRef = &button;
    ui::MakeText(button.transform(), "Label", {kW / 2, kH / 2 - 180}, buttonText, FittedFontSize(buttonText, 60, 410), palette::kPanel);
    return panel;
}

LevelKeeper BuildLevelKeeper(engine::Scene& scene, GameAssets& assets, std::size_t words, int32_t coins,
                             std::function<void(GameLevelManager&)> next) {
    const LevelSceneContent& look = assets.content().levelScene;
    auto& canvasObject = scene.CreateObject("LevelCanvas");
    ui::MakeCanvas(canvasObject, 10);
    auto& canvas = canvasObject.transform();

    auto& keeper = canvasObject.AddComponent<GameLevelManager>();
    keeper.economy = assets.content().economy;
    const Texts texts = assets.TextsFor(scene.engine().prefs());
    keeper.levelLine = texts("level");
    // Until the keeper writes the number in at its start.
    keeper.levelText = &ui::MakeText(canvas, "LevelText", {kW / 2, look.levelTextY}, FillSlots(keeper.levelLine, {}), 64, palette::kInk);

    // A filled bubble pops over its empty socket.
    const float rowStart = kW / 2 - look.bubbleSpacing * static_cast<float>(words > 0 ? words - 1 : 0) / 2;
    // Three words put the bubbles at 540 minus the spacing, 540, and 540 plus the spacing. With no
    // words the check above keeps the unsigned `words - 1` from wrapping round, and the loop adds
    // nothing.
    for (std::size_t i = 0; i < words; ++i) {
        const engine::Vector2 at{rowStart + look.bubbleSpacing * static_cast<float>(i), look.bubbleRowY};
        ui::MakeImage(canvas, "BubbleSocket" + std::to_string(i), at, look.bubbleSize, palette::kBarBack, assets.Sprite("bubble_empty"));
        auto& bubble = ui::MakePanel(canvas, "Bubble" + std::to_string(i), at, look.bubbleSize, false, look.panelShowSeconds,
                                     look.panelHideSeconds);
        ui::MakeImage(bubble.transform(), "Fill", at, look.bubbleSize, palette::kTeal, assets.Sprite("bubble_filled"));
        // Added left to right, so a bubble's index in the list is its place in the row.
        keeper.levelBubble.emplace_back(&bubble);
    }

    auto& resultsObject = scene.CreateObject("ResultsCanvas");
    ui::MakeCanvas(resultsObject, 50);
    engine::Ref<GameLevelManager> keeperRef(keeper);
    // The callback holds a Ref and tests it, so a tap does nothing once the keeper is gone.
    keeper.winningScreenElement = &MakeResultPanel(resultsObject.transform(), assets, "WinPanel", texts("win.title"), texts("win.next"),
                                                   palette::kAccent, [keeperRef, next] {
                                                       if (keeperRef) next(*keeperRef);
                                                   });
    AddEarnedLine(*keeper.winningScreenElement, assets, coins);
    keeper.winningSFX = assets.Sound("winning");
    // Plain pointers to objects made in the scene: the caller must not delete them or keep them
    // longer than the scene.
    return {&keeper, &canvas, &resultsObject.transform()};
}

}  // namespace game
