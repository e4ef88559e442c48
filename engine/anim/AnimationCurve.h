// A designer-authored curve of keyframes joined by cubic Hermite segments; used for custom easing
// and anything else a designer wants to shape by hand. Evaluated every frame, so it never allocates.
#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// Tangents are slopes (value per unit of time), so they keep their meaning when a key is moved.
struct Keyframe {
    float time;
    float value;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys may arrive in any order; keys sharing a time keep their authored order, which is how
    // a designer writes a step (the later key wins from that time on).
    explicit AnimationCurve(std::vector<Keyframe> keyframes);
    AnimationCurve(std::initializer_list<Keyframe> keyframes);

    // Holds the first value before the first key and the last value after the last key. An empty
    // curve reads 0; a NaN time reads as before the start.
    float Evaluate(float t) const;

    // Inserts after any keys at the same time, keeping `keys` sorted.
    void AddKey(Keyframe key);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float v);
    // Flat tangents at both ends: a smooth start and a smooth stop.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Sorted by time. Edit through AddKey or keep the order yourself: Evaluate relies on it.
    std::vector<Keyframe> keys;
    bool operator==(const AnimationCurve&) const = default;
};

}  // namespace engine
