// What a camera shows: where it stands, how it is turned and how much of the world it takes in.
// Virtual cameras describe one; the brain blends two and writes the result to the render camera.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct CameraView {
    Vector3 position{};
    Quaternion rotation{};
    float orthographicSize = 5;

    // Unclamped, as a custom blend curve may overshoot.
    static CameraView Lerp(const CameraView& a, const CameraView& b, float t) {
        return {Vector3::Lerp(a.position, b.position, t), Quaternion::NlerpUnclamped(a.rotation, b.rotation, t),
                a.orthographicSize + (b.orthographicSize - a.orthographicSize) * t};
    }
    bool operator==(const CameraView&) const = default;
};

}  // namespace engine
