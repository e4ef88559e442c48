// Turns SDL's events into the engine's input. Mouse and touch share one pointer path, mapped
// through the screen fit into the engine's screen pixels (origin bottom left); a touch is never also counted
// as the mouse click SDL makes up for it. What the window itself must do comes back as an action.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "app/render/ScreenFit.h"
#include "engine/input/Input.h"

namespace app {

class DesktopInput {
public:
    enum class Action { None, Quit, ToggleSettings, Pause, Resume, Resized };

    // The window's size in its own coordinates and in output pixels (they differ on high-DPI screens).
    void SetWindow(int windowWidth, int windowHeight, int outputWidth, int outputHeight, const ScreenFit& fit);

    Action Handle(const SDL_Event& event, engine::Input& input);

    // Window coordinates to screen pixels, and back (the event script aims with this).
    engine::Vector2 WindowToScreen(float x, float y) const;
    engine::Vector2 ScreenToWindow(engine::Vector2 screen) const;
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }

private:
    // False when a press lands beside the game's screen (a window of another shape): it starts nothing.
    bool Press(engine::PointerEvent::Kind kind, engine::Vector2 window, engine::Input& input);

    ScreenFit box_;
    float toOutputX_ = 1, toOutputY_ = 1;
    int windowWidth_ = 1, windowHeight_ = 1;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace app
