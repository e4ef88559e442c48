#include "game/scenes/JoystickBuilder.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/scenes/UiFactory.h"
#include "game/toolkit/FixedJoystick.h"
#include "game/toolkit/FloatingJoystick.h"

namespace game {

InputManager& BuildJoystick(engine::Transform& canvas, engine::GameObject& managerObject, const JoystickLayout& layout,
                            engine::Camera* camera) {
    engine::Engine& engine = canvas.gameObject().engine();
    // The manager hands the stick its dead zone when it wakes, so nothing may wake before the wiring is done.
    engine::Engine::BuildScope scope(engine);
    const engine::ScreenInfo& screen = engine.screen();
    const bool floating = layout.kind == JoystickKind::Floating;
    // The floating stick may come up anywhere, so its rectangle is the whole screen; the fixed one
    // takes touches on its ring only.
    const engine::Vector2 areaCentre = floating ? engine::Vector2{screen.width / 2, screen.height / 2} : layout.position;
    const engine::Vector2 areaSize = floating ? engine::Vector2{screen.width, screen.height} : layout.backgroundSize;
    engine::GameObject& root = ui::MakeRect(canvas, "Joystick", areaCentre, areaSize);

    engine::Image& ring = ui::MakeImage(root.transform(), "Background", layout.position, layout.backgroundSize,
                                        layout.backgroundColor, layout.backgroundSprite);
    // While shown, the fixed ring catches the taps over it, so a swipe on the stick never taps what lies below.
    ring.raycastTarget = !floating;
    engine::Image& knob = ui::MakeImage(ring.transform(), "Handle", layout.position, layout.handleSize, layout.handleColor,
                                        layout.handleSprite);
    knob.raycastTarget = false;

    engine::Joystick& stick = floating ? static_cast<engine::Joystick&>(root.AddComponent<FloatingJoystick>())
                                       : static_cast<engine::Joystick&>(root.AddComponent<FixedJoystick>());
    stick.handleRange = layout.handleRange;
    stick.axisOptions = layout.axisOptions;
    stick.snapX = layout.snapX;
    stick.snapY = layout.snapY;
    stick.ignoreLayers = layout.ignoreLayers;
    stick.background = ring.gameObject().GetComponent<engine::UIRect>();
    stick.handle = knob.gameObject().GetComponent<engine::UIRect>();

    auto& manager = managerObject.AddComponent<InputManager>();
    manager.joystick = stick;
    manager.joystickDeadZone = layout.deadZone;
    manager.InitializeCam(camera);
    return manager;
}

}  // namespace game
