#include "app/render/ShapeCache.h"

#include <algorithm>
#include <cmath>

#include "app/render/UnusedTextures.h"

namespace app {
namespace {

// Frames a shape may go unused before its texture is freed.
constexpr uint64_t kKeepFrames = 180;

uint16_t Quantise(float v, float steps) {
    return static_cast<uint16_t>(std::clamp(std::lround(v * steps), 0L, 65535L));
}

uint32_t Pack(SDL_Color c) {
    return static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 | static_cast<uint32_t>(c.b) << 8 | c.a;
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Signed distance from p to the shape's edge, negative inside.
float RoundedBoxDistance(float px, float py, float hw, float hh, float r) {
    const float qx = std::fabs(px) - (hw - r), qy = std::fabs(py) - (hh - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A close estimate of the distance to an ellipse's edge, exact on circles.
float EllipseDistance(float px, float py, float a, float b) {
    const float k0 = std::hypot(px / a, py / b);
    const float k1 = std::hypot(px / (a * a), py / (b * b));
    if (k1 <= 0) return -std::min(a, b);
    return k0 * (k0 - 1) / k1;
}

}  // namespace

std::size_t ShapeCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.ellipse;
    for (uint64_t v : {uint64_t{k.width}, uint64_t{k.height}, uint64_t{k.radius}, uint64_t{k.outline}, uint64_t{k.softness},
                       uint64_t{k.body}, uint64_t{k.rim}, static_cast<uint64_t>(static_cast<uint16_t>(k.angle))})
        h = (h ^ v) * 0x100000001b3ULL;
    return static_cast<std::size_t>(h);
}

ShapeCache::~ShapeCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

void ShapeCache::EndFrame() {
    ++frame_;
    turnedRendersThisFrame_ = 0;
    FreeUnusedTextures(entries_, frame_, kKeepFrames);
}

ShapeCache::Entry* ShapeCache::Find(const Key& key, SDL_Color body, SDL_Color rim, bool mayRender) {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    if (!mayRender) return nullptr;
    const float w = static_cast<float>(key.width) / 2, h = static_cast<float>(key.height) / 2;
    const float radius = static_cast<float>(key.radius) / 4, outline = static_cast<float>(key.outline) / 4,
                softness = static_cast<float>(key.softness) / 4;
    // Output pixels are y down; a counter-clockwise turn on screen is clockwise in those numbers,
    // so a pixel's place in the upright shape is its offset turned back.
    const float turn = static_cast<float>(key.angle) / 16 * 3.14159265f / 180;
    const float cosA = key.angle ? std::cos(turn) : 1, sinA = key.angle ? std::sin(turn) : 0;
    const float boxW = std::fabs(w * cosA) + std::fabs(h * sinA), boxH = std::fabs(w * sinA) + std::fabs(h * cosA);

    Entry& e = entries_[key];
    e.lastUsed = frame_;
    e.pad = static_cast<int>(std::ceil(std::max(softness, 1.0f) / 2)) + 1;
    e.width = static_cast<int>(std::ceil(key.angle ? boxW : w)) + 2 * e.pad;
    e.height = static_cast<int>(std::ceil(key.angle ? boxH : h)) + 2 * e.pad;
    pixels_.assign(static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height), 0);

    const float hw = w / 2, hh = h / 2;
    const float cx = static_cast<float>(e.width) / 2, cy = static_cast<float>(e.height) / 2;
    const float bodyA = body.a / 255.0f, rimA = rim.a / 255.0f;
    const bool soft = softness > 1;
    for (int y = 0; y < e.height; ++y) {
        for (int x = 0; x < e.width; ++x) {
            const float ox = static_cast<float>(x) + 0.5f - cx, oy = static_cast<float>(y) + 0.5f - cy;
            const float px = key.angle ? ox * cosA - oy * sinA : ox, py = key.angle ? ox * sinA + oy * cosA : oy;
            const float d = key.ellipse ? EllipseDistance(px, py, hw, hh) : RoundedBoxDistance(px, py, hw, hh, radius);
            // A crisp edge is anti-aliased over one pixel; a soft one fades across its width.
            const float coverage = std::clamp(soft ? 0.5f - d / softness : 0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            // Inside the outline's inner edge the body shows; across it the two blend.
            const float inner = outline > 0 ? std::clamp(0.5f - (d + outline), 0.0f, 1.0f) : 1.0f;
            const float wb = bodyA * inner, wr = rimA * (1 - inner);
            const float a = wb + wr;
            if (a <= 0) continue;
            const auto mix = [&](Uint8 b, Uint8 r) { return Channel((b * wb + r * wr) / (a * 255.0f)); };
            const Uint8 alpha = Channel(a * coverage);
            pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(e.width) + static_cast<std::size_t>(x)] =
                static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(mix(body.r, rim.r)) << 16 |
                static_cast<uint32_t>(mix(body.g, rim.g)) << 8 | mix(body.b, rim.b);
        }
    }
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, e.width, e.height);
    if (!e.texture) return nullptr;
    SDL_UpdateTexture(e.texture, nullptr, pixels_.data(), e.width * 4);
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    ++renders_;
    if (key.angle) ++turnedRendersThisFrame_;
    return &e;
}

bool ShapeCache::Draw(const engine::DrawCommand& c, const ScreenFit& box) {
    const float fill = std::min(c.fillAmount, 1.0f);
    if (fill <= 0) return true;
    if (!CanDraw(c)) return false;
    const float s = box.scale();
    const float w = std::fabs(c.size.x) * s, h = std::fabs(c.size.y) * s;
    if (w < 0.5f || h < 0.5f) return true;
    const bool ellipse = c.primitive == engine::DrawPrimitive::Circle;
    const float radius = ellipse ? 0 : std::clamp(c.cornerRadius * s, 0.0f, std::min(w, h) / 2);
    const bool outlined = c.outlineWidth > 0 && c.outlineColor.a > 0;
    const float outline = outlined ? std::min(c.outlineWidth * s, std::min(w, h) / 2) : 0;
    const float softness = std::min(c.softness * s, std::min(w, h));

    // The colours are baked into the image, alpha included: software renderers blend a copy with an
    // alpha modulation on a slow path. Alpha is kept to 64 levels so a fade renders a few dozen
    // images once rather than a new one every frame.
    if (c.color.a <= 0 && (!outlined || c.outlineColor.a <= 0)) return true;
    auto level = [](float a) { return static_cast<Uint8>(std::min(255L, std::lround(std::clamp(a, 0.0f, 1.0f) * 63) * 255 / 63)); };
    const SDL_Color body{Channel(c.color.r), Channel(c.color.g), Channel(c.color.b), level(c.color.a)};
    const SDL_Color rim = outlined ? SDL_Color{Channel(c.outlineColor.r), Channel(c.outlineColor.g), Channel(c.outlineColor.b),
                                               level(c.outlineColor.a)}
                                   : body;

    const engine::Vector2 centre = box.ToOutput(c.center);

    // A plain unturned rectangle needs no image.
    if (!ellipse && radius < 0.5f && !outlined && softness <= 1 && c.rotation == 0) {
        SDL_FRect rect{centre.x - w / 2, centre.y - h / 2, w, h};
        if (fill < 1 && c.fillMethod == engine::Sprite::FillMethod::Horizontal) rect.w *= fill;
        if (fill < 1 && c.fillMethod == engine::Sprite::FillMethod::Vertical) {
            rect.y += h * (1 - fill);
            rect.h *= fill;
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, body.r, body.g, body.b, Channel(c.color.a));  // fills blend fast at any alpha
        SDL_RenderFillRectF(renderer_, &rect);
        return true;
    }

    Key key{static_cast<uint8_t>(ellipse), Quantise(w, 2), Quantise(h, 2), Quantise(radius, 4), Quantise(outline, 4),
            Quantise(softness, 4), Pack(body), Pack(rim), 0};
    // A whole turned shape comes from its own turned image; a cut one is turned by the renderer, as
    // is any turn past this frame's budget of new images.
    if (c.rotation != 0 && fill >= 1) {
        const float degrees = std::remainder(c.rotation, 360.0f);
        Key turned = key;
        turned.angle = static_cast<int16_t>(std::lround(degrees * 16));
        if (turned.angle != 0) {
            if (Entry* e = Find(turned, body, rim, turnedRendersThisFrame_ < kTurnedRendersPerFrame)) {
                const float tw = static_cast<float>(e->width), th = static_cast<float>(e->height);
                const SDL_FRect dst{std::round(centre.x - tw / 2), std::round(centre.y - th / 2), tw, th};
                SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
                return true;
            }
        }
    }
    Entry* e = Find(key, body, rim);
    if (!e) return false;

    // A fill cuts the image from the left or from the bottom; the turn stays about the shape's centre.
    const float tw = static_cast<float>(e->width), th = static_cast<float>(e->height);
    SDL_Rect src{0, 0, e->width, e->height};
    // Whole pixels and the image's own size: software renderers blend such copies on their fast
    // path, and anything scaled on a slow one.
    SDL_FRect dst{std::round(centre.x - tw / 2), std::round(centre.y - th / 2), tw, th};
    SDL_FPoint pivot{tw / 2, th / 2};
    if (fill < 1 && c.fillMethod == engine::Sprite::FillMethod::Horizontal) {
        src.w = static_cast<int>(std::lround(static_cast<float>(e->pad) + fill * (tw - 2 * static_cast<float>(e->pad))));
        dst.w = static_cast<float>(src.w);
    } else if (fill < 1 && c.fillMethod == engine::Sprite::FillMethod::Vertical) {
        src.h = static_cast<int>(std::lround(static_cast<float>(e->pad) + fill * (th - 2 * static_cast<float>(e->pad))));
        src.y = e->height - src.h;
        dst.y += static_cast<float>(src.y);
        dst.h = static_cast<float>(src.h);
        pivot.y -= static_cast<float>(src.y);
    }
    if (c.rotation == 0) SDL_RenderCopyF(renderer_, e->texture, &src, &dst);
    else SDL_RenderCopyExF(renderer_, e->texture, &src, &dst, -c.rotation, &pivot, SDL_FLIP_NONE);
    return true;
}

}  // namespace app
