#include "app/render/ShapeTessellator.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFeather = 1.0f;  // pixels of soft edge outside a crisp shape

SDL_Color ToSdl(engine::Color c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

SDL_Color Transparent(SDL_Color c) { return {c.r, c.g, c.b, 0}; }

SDL_Color Mix(SDL_Color a, SDL_Color b, float t) {
    auto lerp = [t](Uint8 x, Uint8 y) {
        return static_cast<Uint8>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

}  // namespace

ShapeTessellator::ShapeTessellator() {
    vertices_.reserve(16384);
    for (auto* v : {&outer_, &inner_, &feather_, &clipA_, &clipB_}) v->reserve(256);
    planes_[0].reserve(2);
    planes_[1].reserve(2);
}

void ShapeTessellator::Edge(float inset, std::vector<Point>& out, SDL_Color color) const {
    out.clear();
    if (ellipse_) {
        const float rx = std::max(halfW_ - inset, 0.0f), ry = std::max(halfH_ - inset, 0.0f);
        for (int i = 0; i < ellipseSteps_; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(ellipseSteps_);
            out.push_back({rx * std::cos(a), ry * std::sin(a), color});
        }
        return;
    }
    // Corner centres stay put while the radius shrinks, so an inset edge runs parallel to the edge;
    // once the inset passes the radius the inner corner turns sharp.
    const float r = std::max(radius_ - inset, 0.0f);
    const float cx = std::max(halfW_ - std::max(radius_, inset), 0.0f);
    const float cy = std::max(halfH_ - std::max(radius_, inset), 0.0f);
    const float signX[4] = {1, -1, -1, 1}, signY[4] = {1, 1, -1, -1};
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= cornerSteps_; ++i) {
            const float a = (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(cornerSteps_)) * kPi / 2;
            out.push_back({signX[corner] * cx + r * std::cos(a), signY[corner] * cy + r * std::sin(a), color});
        }
    }
}

void ShapeTessellator::Add(const engine::DrawCommand& c, const ScreenFit& box) {
    if (c.fillAmount <= 0) return;
    const float s = box.scale();
    halfW_ = std::fabs(c.size.x) * s / 2;
    halfH_ = std::fabs(c.size.y) * s / 2;
    if (halfW_ <= 0 || halfH_ <= 0) return;
    ellipse_ = c.primitive == engine::DrawPrimitive::Circle;
    radius_ = std::clamp(c.cornerRadius * s, 0.0f, std::min(halfW_, halfH_));
    // Enough steps that a chord strays under half a pixel from the curve.
    auto steps = [](float r, float turn) { return std::clamp(static_cast<int>(std::ceil(turn * std::sqrt(std::max(r, 1.0f)))), 2, 64); };
    cornerSteps_ = steps(radius_, 0.9f);
    ellipseSteps_ = std::max(12, 4 * steps(std::max(halfW_, halfH_), 0.9f));
    const float angle = c.rotation * kPi / 180;
    cos_ = std::cos(angle);
    sin_ = std::sin(angle);
    center_ = box.ToOutput(c.center);

    // The fill region, as one or two convex parts.
    regions_ = 0;
    planes_[0].clear();
    planes_[1].clear();
    const float fill = std::min(c.fillAmount, 1.0f);
    if (fill < 1) {
        switch (c.fillMethod) {
            case engine::Sprite::FillMethod::Horizontal:
                planes_[0].push_back({1, 0, -halfW_ + 2 * halfW_ * fill});
                regions_ = 1;
                break;
            case engine::Sprite::FillMethod::Vertical:
                planes_[0].push_back({0, 1, -halfH_ + 2 * halfH_ * fill});
                regions_ = 1;
                break;
            case engine::Sprite::FillMethod::Radial: {
                // Clockwise from twelve o'clock: the right half first, then what lies past six.
                const float sweep = fill * 2 * kPi;
                const float ux = std::sin(sweep), uy = std::cos(sweep);
                const Plane beforeSweep{uy, -ux, 0};
                if (sweep <= kPi) {
                    planes_[0] = {{-1, 0, 0}, beforeSweep};
                    regions_ = 1;
                } else {
                    planes_[0] = {{-1, 0, 0}};
                    planes_[1] = {{1, 0, 0}, beforeSweep};
                    regions_ = 2;
                }
                break;
            }
        }
    }

    const SDL_Color body = ToSdl(c.color);
    const bool outlined = c.outlineWidth > 0 && c.outlineColor.a > 0;
    const SDL_Color rim = outlined ? ToSdl(c.outlineColor) : body;
    const float outline = outlined ? std::min(c.outlineWidth * s, std::min(halfW_, halfH_)) : 0;

    // A soft edge fades out across its width, centred on the shape's edge.
    const float soft = std::min(c.softness * s, std::min(halfW_, halfH_));
    const float feather = std::max(kFeather, soft);
    const float edge = soft > kFeather ? soft / 2 : 0;
    Edge(edge, outer_, rim);
    Edge(edge - feather, feather_, Transparent(rim));
    // The soft edge.
    Strip(feather_, outer_);
    // The outline ring, and the body inside it.
    const std::vector<Point>* bodyEdge = &outer_;
    if (outlined) {
        Edge(edge + outline, inner_, rim);
        Strip(outer_, inner_);
        for (Point& p : inner_) p.color = body;
        bodyEdge = &inner_;
    } else {
        for (Point& p : outer_) p.color = body;
    }
    if (body.a > 0) {
        // Zig-zag across the convex edge rather than a fan from the centre: rasterisers scan each
        // triangle's bounding box, and fan slivers from the centre each span a quarter of the shape.
        const auto& e = *bodyEdge;
        std::size_t lo = 0, hi = e.size() - 1;
        for (bool fromLo = true; hi - lo >= 2; fromLo = !fromLo) {
            if (fromLo) {
                Triangle(e[lo], e[lo + 1], e[hi]);
                ++lo;
            } else {
                Triangle(e[lo], e[hi - 1], e[hi]);
                --hi;
            }
        }
    }
}

void ShapeTessellator::Strip(const std::vector<Point>& outer, const std::vector<Point>& inner) {
    const std::size_t n = outer.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        Triangle(outer[i], outer[j], inner[i]);
        Triangle(inner[i], outer[j], inner[j]);
    }
}

void ShapeTessellator::Triangle(const Point& a, const Point& b, const Point& c) {
    if (a.color.a == 0 && b.color.a == 0 && c.color.a == 0) return;
    if (regions_ == 0) {
        Emit(a, b, c);
        return;
    }
    // Cut the triangle to each part of the fill region (Sutherland-Hodgman), then fan it out.
    for (int r = 0; r < regions_; ++r) {
        clipA_ = {a, b, c};
        for (const Plane& p : planes_[r]) {
            clipB_.clear();
            for (std::size_t i = 0; i < clipA_.size(); ++i) {
                const Point& u = clipA_[i];
                const Point& v = clipA_[(i + 1) % clipA_.size()];
                const float du = p.nx * u.x + p.ny * u.y - p.d;
                const float dv = p.nx * v.x + p.ny * v.y - p.d;
                if (du <= 0) clipB_.push_back(u);
                if ((du <= 0) != (dv <= 0)) {
                    const float t = du / (du - dv);
                    clipB_.push_back({u.x + (v.x - u.x) * t, u.y + (v.y - u.y) * t, Mix(u.color, v.color, t)});
                }
            }
            clipA_.swap(clipB_);
            if (clipA_.size() < 3) break;
        }
        for (std::size_t i = 1; i + 1 < clipA_.size(); ++i) Emit(clipA_[0], clipA_[i], clipA_[i + 1]);
    }
}

void ShapeTessellator::Emit(const Point& a, const Point& b, const Point& c) {
    for (const Point* p : {&a, &b, &c}) {
        // Turn counter-clockwise (y up), then flip into output pixels (y down).
        const float x = p->x * cos_ - p->y * sin_;
        const float y = p->x * sin_ + p->y * cos_;
        vertices_.push_back({{center_.x + x, center_.y - y}, p->color, {0, 0}});
    }
}

}  // namespace app
