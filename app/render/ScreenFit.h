// Fits the engine's screen into a window or image, keeping its aspect, and maps points both ways.
// The front-ends size the engine's screen to the output's aspect (FitScreen), so the screen fills
// the output edge to edge; an output of another aspect (a list composed for another screen) gets
// the leftover strips in the frame's clear colour. Screen points have their origin bottom left,
// output pixels top left.
#pragma once

#include "engine/base/Platform.h"
#include "engine/math/Vector.h"

namespace app {

class ScreenFit {
public:
    ScreenFit() = default;
    ScreenFit(engine::Vector2 screen, int outputWidth, int outputHeight);

    float scale() const { return scale_; }
    // The screen's top-left corner and size in output pixels.
    engine::Vector2 origin() const { return origin_; }
    engine::Vector2 size() const { return screen_ * scale_; }
    engine::Vector2 screen() const { return screen_; }

    engine::Vector2 ToScreen(engine::Vector2 output) const;
    engine::Vector2 ToOutput(engine::Vector2 screen) const;
    // On the screen (points on leftover strips are not).
    bool Contains(engine::Vector2 output) const;

private:
    engine::Vector2 screen_{1080, 1920};
    engine::Vector2 origin_{0, 0};
    float scale_ = 1;
};

// The engine's screen for an output of this many pixels: the reference frame fitted along one side,
// extended along the other, with the unsafe insets (output pixels: left, top, right, bottom) left out.
struct SafeInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
};
engine::ScreenInfo FitScreen(int outputWidth, int outputHeight, SafeInsets insets = {});

}  // namespace app
