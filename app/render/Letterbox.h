// Fits the reference resolution into a window or image of another size, keeping its aspect (bars
// on the long side), and maps points both ways. Reference points have their origin bottom left,
// output pixels top left.
#pragma once

#include "engine/math/Vector.h"

namespace app {

class Letterbox {
public:
    Letterbox() = default;
    Letterbox(engine::Vector2 reference, int outputWidth, int outputHeight);

    float scale() const { return scale_; }
    // The reference frame's top-left corner and size in output pixels.
    engine::Vector2 origin() const { return origin_; }
    engine::Vector2 size() const { return reference_ * scale_; }
    engine::Vector2 reference() const { return reference_; }

    engine::Vector2 ToReference(engine::Vector2 output) const;
    engine::Vector2 ToOutput(engine::Vector2 reference) const;
    // Inside the reference frame (points on the bars are not).
    bool Contains(engine::Vector2 output) const;

private:
    engine::Vector2 reference_{1080, 1920};
    engine::Vector2 origin_{0, 0};
    float scale_ = 1;
};

}  // namespace app
