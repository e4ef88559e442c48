#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

bool EarlierTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    // A curve holds a handful of keys, mostly in order already: an insertion sort keeps keys of
    // equal time in their order, as a stable sort does, in a tenth of its code in the page's module.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Keyframe key = keys[i];
        std::size_t at = i;
        for (; at > 0 && EarlierTime(key, keys[at - 1]); --at) keys[at] = keys[at - 1];
        keys[at] = key;
    }
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keyframes)
    : AnimationCurve(std::vector<Keyframe>(keyframes)) {}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    // Written as !(t >= ...) so a NaN time lands here instead of running off the end of the search.
    if (!(t >= keys.front().time)) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;

    // Now first key <= t < last key, so the first key later than t exists and is not the first
    // one; the segment therefore has a positive length and the division below is safe. Among keys
    // sharing t's time this picks the last, which is what makes authored steps work.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float time, const Keyframe& key) { return time < key.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;

    const float length = b.time - a.time;
    const float s = (t - a.time) / length;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // The basis works on a unit interval, so the slopes are scaled to the segment's length.
    return h00 * a.value + h10 * length * a.outTangent + h01 * b.value + h11 * length * b.inTangent;
}

void AnimationCurve::AddKey(Keyframe key) {
    keys.insert(std::upper_bound(keys.begin(), keys.end(), key, EarlierTime), key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at one time make a step, which has no finite slope; flat tangents keep it finite.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float v) { return AnimationCurve({Keyframe{0, v}}); }

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Keyframe{t0, v0}, Keyframe{t1, v1}});
}

}  // namespace engine
