/*
 * Puts a tagged orthographic camera into a scene and returns it for further adjustment; the launch
 * scene adds a canvas with one title on top.
 */
#include "game/scenes/SceneBasics.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/scenes/Palette.h"
#include "game/scenes/UiFactory.h"

namespace game {
namespace {
constexpr float kW = 1080, kH = 1920;
}

engine::Camera& BuildSceneBasics(engine::Scene& scene, GameAssets& /*assets*/) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // Half the view's height in world units: 1920 / (2 * 100) = 9.6, giving 19.2 from top to
    // bottom.
    camera.orthographicSize = 1920 / (2 * kDefaultPixelsPerUnit);
    camera.backgroundColor = palette::kBackdrop;
    return camera;
}

void BuildLaunchScene(engine::Scene& scene, GameAssets& assets) {
    BuildSceneBasics(scene, assets);
    auto& canvas = scene.CreateObject("Canvas");
    ui::MakeCanvas(canvas, 0);
    // Positioned in reference pixels, not world units: (540, 960) is the frame's middle.
    ui::MakeText(canvas.transform(), "Title", {kW / 2, kH / 2}, "Letterloft", 120, palette::kInk);
}

}  // namespace game
