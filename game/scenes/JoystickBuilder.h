// Puts an on-screen stick (a ring with a handle) under a canvas and the input manager that gates
// it on a scene object, as a word-level scene wants them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Joystick.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "game/scenes/Palette.h"
#include "game/toolkit/InputManager.h"

namespace game {

enum class JoystickKind { Floating, Fixed };

struct JoystickLayout {
    JoystickKind kind = JoystickKind::Floating;
    // Where the ring's centre sits (the fixed stick) or rests before the first touch (the floating one).
    engine::Vector2 position{540, 420};
    engine::Vector2 backgroundSize{360, 360};
    engine::Vector2 handleSize{150, 150};
    float handleRange = 1;
    float deadZone = 0.05f;
    engine::AxisOptions axisOptions = engine::AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    std::vector<std::string> ignoreLayers;
    engine::SpriteRef backgroundSprite;
    engine::SpriteRef handleSprite;
    engine::Color backgroundColor{palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.25f};
    engine::Color handleColor{palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.6f};
};

// The stick goes below `canvas` as "Joystick" > "Background" > "Handle"; the manager is added to
// `managerObject` with the stick and `camera` (which may be null: a floating stick then stays idle
// until InitializeCam gives it one). Everything wakes together once the outermost build is done.
InputManager& BuildJoystick(engine::Transform& canvas, engine::GameObject& managerObject, const JoystickLayout& layout = {},
                            engine::Camera* camera = nullptr);

}  // namespace game
