/*
 * Evaluates a chain of cubic curves and answers in world space. GetPoint and GetDirection use
 * Locate to turn t into a segment and a parameter within it, work out the local result from that
 * segment's four control points, and then apply the object's transform. Sample calls GetPoint at
 * even steps.
 */
#include "engine/spline/BezierSpline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

// Seven points give two segments, and so do eight or nine. The empty check comes first because
// size() - 1 is unsigned and would wrap.
int BezierSpline::segmentCount() const { return points.empty() ? 0 : static_cast<int>((points.size() - 1) / 3); }

Vector3 BezierSpline::Control(int index) const {
    // The closing point of a loop is the first one.
    if (loop && index == segmentCount() * 3) return points[0];
    return points[static_cast<std::size_t>(index)];
}

BezierSpline::Place BezierSpline::Locate(float t) const {
    const int segments = segmentCount();
    if (!(t > 0)) return {0, 0};  // also a NaN
    if (t >= 1) return {segments - 1, 1};
    const float scaled = t * static_cast<float>(segments);
    // With 3 segments, t = 0.5 scales to 1.5: segment 1, u = 0.5. The min guards against a t just
    // below 1 rounding up to the segment count.
    const int segment = std::min(static_cast<int>(scaled), segments - 1);
    return {segment, scaled - static_cast<float>(segment)};
}

Vector3 BezierSpline::LocalPoint(Place p) const {
    const int i = p.segment * 3;
    const Vector3 a = Control(i), b = Control(i + 1), c = Control(i + 2), d = Control(i + 3);
    const float u = p.u, v = 1 - u;
    return a * (v * v * v) + b * (3 * v * v * u) + c * (3 * v * u * u) + d * (u * u * u);
}

Vector3 BezierSpline::LocalDerivative(Place p) const {
    const int i = p.segment * 3;
    const Vector3 a = Control(i), b = Control(i + 1), c = Control(i + 2), d = Control(i + 3);
    const float u = p.u, v = 1 - u;
    return (b - a) * (3 * v * v) + (c - b) * (6 * v * u) + (d - c) * (3 * u * u);
}

Vector3 BezierSpline::GetPoint(float t) const {
    if (points.empty()) return transform().position();
    // One to three points form no segment, so the path is just its first point.
    if (segmentCount() == 0) return transform().TransformPoint(points[0]);
    return transform().TransformPoint(LocalPoint(Locate(t)));
}

Vector3 BezierSpline::GetDirection(float t) const {
    if (segmentCount() > 0) {
        const Place p = Locate(t);
        Vector3 d = LocalDerivative(p);
        if (d.Magnitude() < 1e-6f) {
            // A handle sits on its point: the curve leaves along the next control point that
            // differs, which is also the limit of the direction just beside it.
            const int i = p.segment * 3;
            // Near the end the search runs backwards from the last point, and the subtraction
            // order keeps the result pointing along the travel.
            const bool atEnd = p.u > 0.5f;
            for (int k = 1; k <= 3 && d.Magnitude() < 1e-6f; ++k)
                d = atEnd ? Control(i + 3) - Control(i + 3 - k) : Control(i + k) - Control(i);
        }
        if (d.Magnitude() >= 1e-6f) {
            const Vector3 origin = transform().TransformPoint({0, 0, 0});
            // Subtracting the transformed origin removes the translation, leaving only what the
            // transform does to a direction. The length is tested again because a zero scale can
            // flatten it.
            const Vector3 world = transform().TransformPoint(d) - origin;
            if (world.Magnitude() >= 1e-6f) return world.Normalized();
        }
    }
    return transform().forward();
}

void BezierSpline::Sample(std::vector<Vector3>& out, int stepsPerSegment) const {
    out.clear();
    // At least one step, so the division below is never by zero. Two segments at 16 steps each
    // give 33 points.
    const int steps = std::max(1, segmentCount() * std::max(1, stepsPerSegment));
    for (int s = 0; s <= steps; ++s) out.push_back(GetPoint(static_cast<float>(s) / static_cast<float>(steps)));
}

}  // namespace engine
