/*
 * Scales the screen by one factor and centres it, so mapping a point either way takes an offset,
 * that factor and a y flip; FitScreen builds a screen from the output's own aspect.
 */
#include "app/render/ScreenFit.h"

#include <algorithm>

namespace app {

ScreenFit::ScreenFit(engine::Vector2 screen, int outputWidth, int outputHeight) : screen_(screen) {
    // A zero or negative size counts as one pixel, which keeps scale_ above zero for ToScreen to
    // divide by.
    const float w = static_cast<float>(std::max(outputWidth, 1));
    const float h = static_cast<float>(std::max(outputHeight, 1));
    // The tighter side decides: 1080 by 1920 in 1080 by 2400 gives scale 1 and origin (0, 240).
    scale_ = std::min(w / screen.x, h / screen.y);
    origin_ = {(w - screen.x * scale_) / 2, (h - screen.y * scale_) / 2};
}

engine::Vector2 ScreenFit::ToScreen(engine::Vector2 output) const {
    return {(output.x - origin_.x) / scale_, screen_.y - (output.y - origin_.y) / scale_};
}

engine::Vector2 ScreenFit::ToOutput(engine::Vector2 screen) const {
    return {origin_.x + screen.x * scale_, origin_.y + (screen_.y - screen.y) * scale_};
}

bool ScreenFit::Contains(engine::Vector2 output) const {
    const engine::Vector2 r = ToScreen(output);
    return r.x >= 0 && r.x <= screen_.x && r.y >= 0 && r.y <= screen_.y;
}

engine::ScreenInfo FitScreen(int outputWidth, int outputHeight, SafeInsets insets) {
    const float w = static_cast<float>(std::max(outputWidth, 1));
    const float h = static_cast<float>(std::max(outputHeight, 1));
    engine::ScreenInfo screen = engine::ScreenInfo::Fitted(w / h);
    const float toScreen = screen.width / w;
    // Held to half a side each, opposite insets cannot cross; negative ones become zero.
    screen.SetSafeInsets(std::clamp(insets.left * toScreen, 0.0f, screen.width / 2), std::clamp(insets.top * toScreen, 0.0f, screen.height / 2),
                         std::clamp(insets.right * toScreen, 0.0f, screen.width / 2),
                         std::clamp(insets.bottom * toScreen, 0.0f, screen.height / 2));
    return screen;
}

}  // namespace app
