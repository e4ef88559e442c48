#include "game/scenes/PlaceholderScenes.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/scenes/Palette.h"
#include "game/scenes/PlaceholderLevel.h"
#include "game/scenes/UiFactory.h"

namespace game {
namespace {
constexpr float kW = 1080, kH = 1920;
}

void BuildSceneBasics(engine::Scene& scene, GameAssets& /*assets*/) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // Half the visible height in world units: 19.2 units over the 1920 reference pixels make 100
    // pixels a unit, the scale the room layout counts on.
    camera.orthographicSize = 9.6f;
    camera.backgroundColor = palette::kBackdrop;
}

void BuildLaunchScene(engine::Scene& scene, GameAssets& assets) {
    BuildSceneBasics(scene, assets);
    auto& canvas = scene.CreateObject("Canvas");
    ui::MakeCanvas(canvas, 0);
    ui::MakeText(canvas.transform(), "Title", {kW / 2, kH / 2}, "Letterloft", 120, palette::kInk);
}

void BuildPlaceholderLevel(engine::Scene& scene, GameAssets& assets, const std::string& title) {
    BuildSceneBasics(scene, assets);
    auto& canvas = scene.CreateObject("Canvas");
    ui::MakeCanvas(canvas, 0);
    auto& keeper = canvas.AddComponent<PlaceholderLevel>();
    // The button's callback keeps this Ref, not the reference, so it can tell when the component
    // is gone.
    engine::Ref<PlaceholderLevel> keeperRef(keeper);
    ui::MakeText(canvas.transform(), "Title", {kW / 2, kH / 2 + 200}, title, 90, palette::kInk);
    ui::MakeButton(canvas.transform(), "NextButton", {kW / 2, kH / 2 - 300}, {420, 140}, palette::kAccent,
                   assets.Sprite("rounded_button"), [keeperRef] { if (keeperRef) keeperRef->Finish(); });
    ui::MakeText(canvas.transform(), "NextLabel", {kW / 2, kH / 2 - 300}, "Next", 60, palette::kPanel);
}

}  // namespace game
