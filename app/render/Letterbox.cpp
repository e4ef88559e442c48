/*
 * Fits a reference area into an output of another shape at one scale, centred between equal bars,
 * and converts points both ways; y points up in the reference and down in the output.
 */
#include "app/render/Letterbox.h"

#include <algorithm>

namespace app {

Letterbox::Letterbox(engine::Vector2 reference, int outputWidth, int outputHeight) : reference_(reference) {
    // At least 1, so an empty output still gives a scale ToReference can divide by.
    const float w = static_cast<float>(std::max(outputWidth, 1));
    const float h = static_cast<float>(std::max(outputHeight, 1));
    // The smaller ratio makes both sides fit: 1000 by 500 in 1200 by 1000 gives 1.2 and an origin
    // of {0, 200}.
    scale_ = std::min(w / reference.x, h / reference.y);
    origin_ = {(w - reference.x * scale_) / 2, (h - reference.y * scale_) / 2};
}

engine::Vector2 Letterbox::ToReference(engine::Vector2 output) const {
    return {(output.x - origin_.x) / scale_, reference_.y - (output.y - origin_.y) / scale_};
}

engine::Vector2 Letterbox::ToOutput(engine::Vector2 reference) const {
    return {origin_.x + reference.x * scale_, origin_.y + (reference_.y - reference.y) * scale_};
}

bool Letterbox::Contains(engine::Vector2 output) const {
    const engine::Vector2 r = ToReference(output);
    return r.x >= 0 && r.x <= reference_.x && r.y >= 0 && r.y <= reference_.y;
}

}  // namespace app
