// Builds the word level's stick and input manager into a running engine, and drives the pointer
// one frame per event, for the joystick and input manager suites.
#pragma once

#include "engine/Engine.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/ui/UIRect.h"
#include "game/scenes/JoystickBuilder.h"
#include "game/toolkit/InputManager.h"

namespace testing_support {

class JoystickRig {
public:
    // Built in the active scene; `surviveLoads` moves it to the persistent one.
    JoystickRig(engine::Engine& engine, const game::JoystickLayout& layout, engine::Camera* camera, bool surviveLoads = false)
        : engine_(engine) {
        engine::GameObject& root = engine.Build("Canvas", [&](engine::GameObject& canvas) {
            canvas.AddComponent<engine::Canvas>();
            engine::GameObject& input = canvas.scene().CreateObject("Input", &canvas.transform());
            manager = &game::BuildJoystick(canvas.transform(), input, layout, camera);
        });
        if (surviveLoads) engine.DontDestroyOnLoad(root);
        stick = manager->joystick.get();
        ring = stick->background.get();
        knob = stick->handle.get();
    }

    void Pointer(engine::PointerEvent::Kind kind, engine::Vector2 at) {
        engine_.input().QueuePointer({kind, at});
        engine_.Step(1.0f / 60.0f);
    }
    void Down(engine::Vector2 at) { Pointer(engine::PointerEvent::Kind::Down, at); }
    void Move(engine::Vector2 at) { Pointer(engine::PointerEvent::Kind::Move, at); }
    void Up(engine::Vector2 at) { Pointer(engine::PointerEvent::Kind::Up, at); }

    bool ringShown() const { return ring->gameObject().activeInHierarchy(); }
    engine::Vector2 ringCentre() const { return ring->transform().position().xy(); }
    engine::Vector2 handleOffset() const { return knob->transform().position().xy() - ringCentre(); }

    game::InputManager* manager = nullptr;
    engine::Joystick* stick = nullptr;
    engine::UIRect* ring = nullptr;
    engine::UIRect* knob = nullptr;

private:
    engine::Engine& engine_;
};

}  // namespace testing_support
