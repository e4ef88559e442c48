// A path of cubic Bezier segments in its object's local space, for things that travel it
// (the toolkit's walkers) and for whatever draws it. Asked in world space, so moving, turning or
// scaling the object carries the path along.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class BezierSpline : public Component {
public:
    // Three points per segment plus the first: p0, its two handles, p1, two handles, p2, ...
    // Points past the last whole segment are ignored.
    std::vector<Vector3> points;
    // The last segment ends on the first point rather than on the last one listed, so a loop
    // is closed however its last point was dragged.
    bool loop = false;

    int segmentCount() const;

    // t runs over the whole path, 0 its start and 1 its end; outside [0, 1] it is held to the
    // nearer end (a NaN reads as the start).
    Vector3 GetPoint(float t) const;
    // The unit direction of travel at t in world space. Where the curve stands still for an
    // instant (a handle on its point), the direction of the curve just beside it; a path without
    // any length gives the object's forward.
    Vector3 GetDirection(float t) const;
    // World points at even steps of t from start to end, both included, for drawing the path.
    // Keeps `out`'s storage, so redrawing each frame allocates nothing.
    void Sample(std::vector<Vector3>& out, int stepsPerSegment = 16) const;

private:
    // The segment t falls in and the parameter inside it.
    struct Place {
        int segment;
        float u;
    };
    Place Locate(float t) const;
    Vector3 Control(int index) const;
    Vector3 LocalPoint(Place p) const;
    Vector3 LocalDerivative(Place p) const;
};

}  // namespace engine
