// A texture copied turned about the centre of its box, as two textured triangles. For a glyph
// the software renderer fills these straight into its target, cheaper than SDL_RenderCopyEx,
// which turns a copy through scratch surfaces first (for images the size of a card it is the
// other way round, measured). Its edges are plain, fine for text in motion.
#pragma once

#include <SDL.h>

#include <cmath>

namespace app {

// `degrees` clockwise on the output, as SDL_RenderCopyEx takes them; `tint` multiplies the texels.
inline void CopyTurned(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& box, double degrees,
                       SDL_Color tint) {
    int tw = 1, th = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const SDL_Rect s = source ? *source : SDL_Rect{0, 0, tw, th};
    const float u0 = static_cast<float>(s.x) / static_cast<float>(tw), u1 = static_cast<float>(s.x + s.w) / static_cast<float>(tw);
    const float v0 = static_cast<float>(s.y) / static_cast<float>(th), v1 = static_cast<float>(s.y + s.h) / static_cast<float>(th);
    const float a = static_cast<float>(degrees * 3.14159265358979 / 180), c = std::cos(a), n = std::sin(a);
    const float cx = box.x + box.w / 2, cy = box.y + box.h / 2, hw = box.w / 2, hh = box.h / 2;
    const auto corner = [&](float x, float y, float u, float v) {
        return SDL_Vertex{{cx + x * c - y * n, cy + x * n + y * c}, tint, {u, v}};
    };
    const SDL_Vertex quad[4] = {corner(-hw, -hh, u0, v0), corner(hw, -hh, u1, v0), corner(hw, hh, u1, v1), corner(-hw, hh, u0, v1)};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, quad, 4, order, 6);
}

}  // namespace app
