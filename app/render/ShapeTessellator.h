// Turns the draw list's shapes (rounded rectangles and ellipses, turned, cut by their fill amount,
// with an outline) into triangles for SDL_RenderGeometry, with a one-pixel soft edge instead of
// multisampling, which the software renderer does not have.
#pragma once

#include <SDL.h>

#include <vector>

#include "app/render/ScreenFit.h"
#include "engine/render/DrawList.h"

namespace app {

class ShapeTessellator {
public:
    ShapeTessellator();

    void Clear() { vertices_.clear(); }
    // Appends the triangles of a RoundedRect or Circle command, in output pixels of `box`.
    void Add(const engine::DrawCommand& command, const ScreenFit& box);
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    bool empty() const { return vertices_.empty(); }

private:
    struct Point {
        float x, y;     // shape space: pixels from the centre, y up, not yet turned
        SDL_Color color;
    };
    // A convex part of the fill region: keep points with nx*x + ny*y <= d for every plane.
    struct Plane {
        float nx, ny, d;
    };

    // The shape's edge, `inset` pixels inside it (negative: outside), as many points for every inset.
    void Edge(float inset, std::vector<Point>& out, SDL_Color color) const;
    void Triangle(const Point& a, const Point& b, const Point& c);
    void Emit(const Point& a, const Point& b, const Point& c);
    void Strip(const std::vector<Point>& outer, const std::vector<Point>& inner);

    // Per command.
    float halfW_ = 0, halfH_ = 0, radius_ = 0;
    bool ellipse_ = false;
    int cornerSteps_ = 0, ellipseSteps_ = 0;
    float cos_ = 1, sin_ = 0;
    engine::Vector2 center_{};  // output pixels, y down
    std::vector<Plane> planes_[2];
    int regions_ = 0;

    std::vector<Point> outer_, inner_, feather_;
    std::vector<Point> clipA_, clipB_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace app
