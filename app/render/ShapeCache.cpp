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

// Narrows the pixels `from` to `to` of a row, where a coordinate runs p0 + x * d, to those where
// |p0 + x * d| < limit: to every pixel that may be there when `outer`, else to pixels surely there.
void ClipRow(float p0, float d, float limit, bool outer, int& from, int& to) {
    if (limit <= 0) {
        to = from - 1;
        return;
    }
    if (std::fabs(d) < 1e-6f) {
        if (std::fabs(p0) >= limit) to = from - 1;
        return;
    }
    float lo = (-limit - p0) / d, hi = (limit - p0) / d;
    if (lo > hi) std::swap(lo, hi);
    lo = std::clamp(lo, -2.0f, 65536.0f);
    hi = std::clamp(hi, -2.0f, 65536.0f);
    if (outer) {
        from = std::max(from, static_cast<int>(std::floor(lo)) - 1);
        to = std::min(to, static_cast<int>(std::ceil(hi)) + 1);
    } else {
        from = std::max(from, static_cast<int>(std::ceil(lo)) + 1);
        to = std::min(to, static_cast<int>(std::floor(hi)) - 1);
    }
}

}  // namespace

std::size_t ShapeCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.ellipse;
    for (uint64_t v : {uint64_t{k.width}, uint64_t{k.height}, uint64_t{k.radius}, uint64_t{k.outline}, uint64_t{k.softness},
                       uint64_t{k.body}, uint64_t{k.rim}, static_cast<uint64_t>(static_cast<uint16_t>(k.angle))})
        h = (h ^ v) * 0x100000001b3ULL;
    return static_cast<std::size_t>(h);
}

std::size_t ShapeCache::KindKeyHash::operator()(const KindKey& k) const {
    uint64_t h = uint64_t{k.ellipse} | uint64_t{k.radius} << 8 | uint64_t{k.outline} << 16 | uint64_t{k.softness} << 24 |
                 uint64_t{k.rimShare} << 32;
    for (uint64_t v : {uint64_t{k.body}, uint64_t{k.rim}}) h = (h ^ v) * 0x100000001b3ULL;
    return static_cast<std::size_t>(h);
}

ShapeCache::~ShapeCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

void ShapeCache::EndFrame() {
    ++frame_;
    turnedRendersThisFrame_ = 0;
    stoodInLastFrame_.swap(stoodIn_);
    stoodIn_.clear();
    FreeUnusedTextures(entries_, frame_, kKeepFrames);
    if (frame_ % 60 == 0) std::erase_if(kinds_, [&](const auto& kind) { return frame_ - kind.second.lastDrawn > kKeepFrames; });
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
    // The pixel of a point `d` from the edge (negative inside); 0 where nothing shows.
    const auto shade = [&](float d) -> uint32_t {
        // A crisp edge is anti-aliased over one pixel; a soft one fades across its width.
        const float coverage = std::clamp(soft ? 0.5f - d / softness : 0.5f - d, 0.0f, 1.0f);
        if (coverage <= 0) return 0;
        // Inside the outline's inner edge the body shows; across it the two blend.
        const float inner = outline > 0 ? std::clamp(0.5f - (d + outline), 0.0f, 1.0f) : 1.0f;
        const float wb = bodyA * inner, wr = rimA * (1 - inner);
        const float a = wb + wr;
        if (a <= 0) return 0;
        const auto mix = [&](Uint8 b, Uint8 r) { return Channel((b * wb + r * wr) / (a * 255.0f)); };
        const Uint8 alpha = Channel(a * coverage);
        return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(mix(body.r, rim.r)) << 16 |
               static_cast<uint32_t>(mix(body.g, rim.g)) << 8 | mix(body.b, rim.b);
    };
    // A rounded rectangle's distance is worked out only near its edge: past `reach` outside it
    // nothing shows, and deeper than `depth` inside every pixel is the body's. Its distance is never
    // less than the farther of |px| - hw and |py| - hh, and equals it inside the corners' circles,
    // so the clear and the flat parts of each row are spans between straight lines; they are
    // taken a little narrower than they are, and the pixels between are worked out as before.
    const float reach = soft ? softness / 2 : 0.5f;
    const float depth = std::max(reach, outline > 0 ? outline + 0.5f : 0.0f), corner = std::max(radius, depth);
    constexpr float kMargin = 0.01f;
    const uint32_t flat = shade(-depth - 1);
    for (int y = 0; y < e.height; ++y) {
        const float oy = static_cast<float>(y) + 0.5f - cy;
        uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(e.width);
        int from = 0, to = e.width - 1, aFrom = 0, aTo = -1, bFrom = 0, bTo = -1;
        if (!key.ellipse) {
            const float ox0 = 0.5f - cx;
            const float px0 = key.angle ? ox0 * cosA - oy * sinA : ox0, py0 = key.angle ? ox0 * sinA + oy * cosA : oy;
            ClipRow(px0, cosA, hw + reach + kMargin, true, from, to);
            ClipRow(py0, sinA, hh + reach + kMargin, true, from, to);
            aTo = bTo = e.width - 1;
            ClipRow(px0, cosA, hw - depth - kMargin, false, aFrom, aTo);
            ClipRow(py0, sinA, hh - corner - kMargin, false, aFrom, aTo);
            ClipRow(px0, cosA, hw - corner - kMargin, false, bFrom, bTo);
            ClipRow(py0, sinA, hh - depth - kMargin, false, bFrom, bTo);
        }
        for (int x = from; x <= to; ++x) {
            if ((x >= aFrom && x <= aTo) || (x >= bFrom && x <= bTo)) {
                row[x] = flat;
                continue;
            }
            const float ox = static_cast<float>(x) + 0.5f - cx;
            const float px = key.angle ? ox * cosA - oy * sinA : ox, py = key.angle ? ox * sinA + oy * cosA : oy;
            const float d = key.ellipse ? EllipseDistance(px, py, hw, hh) : RoundedBoxDistance(px, py, hw, hh, radius);
            row[x] = shade(d);
        }
    }
    if (key.angle) {
        // A turned image is mostly clear at its corners, and a copy pays for clear pixels too: it
        // is copied in bands of rows, each cut to where the shape is.
        for (int y0 = 0; y0 < e.height; y0 += kBandRows) {
            const int y1 = std::min(e.height, y0 + kBandRows);
            int x0 = e.width, x1 = 0;
            for (int y = y0; y < y1; ++y) {
                const uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(e.width);
                int left = 0, right = e.width;
                while (left < right && !row[left]) ++left;
                while (right > left && !row[right - 1]) --right;
                if (left < right) x0 = std::min(x0, left), x1 = std::max(x1, right);
            }
            if (x0 < x1) e.bands.push_back({x0, y0, x1 - x0, y1 - y0});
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
    const float shorter = std::max(std::min(w, h), 1.0f);
    const auto share = [&](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v / shorter * 64), 0L, 255L)); };
    const auto rimShare = static_cast<uint8_t>(body.a ? std::min(255, (rim.a * 32 + body.a / 2) / body.a) : 0);
    const KindKey kind{static_cast<uint8_t>(ellipse), share(radius), share(outline), share(softness), rimShare, key.body >> 8,
                       key.rim >> 8};
    // A whole turned shape comes from its own turned image; a cut one is turned by the renderer, as
    // is any turn past this frame's budget of new images.
    const int16_t turn = c.rotation != 0 ? Turn(key, c.rotation) : 0;
    if (fill >= 1) {
        Key wanted = key;
        wanted.angle = turn;
        if (DrawStepped(wanted, kind, centre, body, rim)) return true;
        if (StandIn(wanted, kind, centre, w, h, body, rim)) return true;
        if (wanted.angle != 0) {
            if (Entry* e = Find(wanted, body, rim, turnedRendersThisFrame_ < kTurnedRendersPerFrame)) {
                Copy(wanted, kind, *e, centre);
                return true;
            }
            ++standIns_;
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
    // A whole shape turned onto itself (a square by a quarter turn, a circle by any) is upright.
    if (c.rotation == 0 || (fill >= 1 && turn == 0)) SDL_RenderCopyF(renderer_, e->texture, &src, &dst);
    else SDL_RenderCopyExF(renderer_, e->texture, &src, &dst, -c.rotation, &pivot, SDL_FLIP_NONE);
    if (fill >= 1) kinds_[kind] = {key, frame_};
    return true;
}

int16_t ShapeCache::Turn(const Key& key, float degrees) {
    // A rectangle or an ellipse looks the same half a turn on, and a square or a circle a quarter
    // turn on, so their images are shared; a circle needs no turned image at all.
    const bool square = key.width == key.height;
    if (key.ellipse && square) return 0;
    const float period = square ? 90.0f : 180.0f;
    return static_cast<int16_t>(std::lround(std::remainder(degrees, period) * 16));
}

bool ShapeCache::DrawStepped(const Key& exact, const KindKey& kind, engine::Vector2 centre, SDL_Color body, SDL_Color rim) {
    if (!quick_ || exact.angle == 0 || entries_.count(exact)) return false;
    // Asked for last frame too: it holds still, and its own image is worth rendering.
    if (std::find(stoodInLastFrame_.begin(), stoodInLastFrame_.end(), exact) != stoodInLastFrame_.end()) return false;
    // Only a shape that keeps its size while it turns (its upright image is at hand); one that also
    // grows or shrinks would render a new image every frame, and stands in as any moving shape does.
    Key upright = exact;
    upright.angle = 0;
    if (!entries_.count(upright)) return false;
    // Steps of turn so fine that no point of the shape lands more than half a pixel from where its
    // own turn puts it (a quarter of its width from a soft edge, which no one can place closer): a
    // spinning card renders its turns once and then only copies them.
    const float reach = std::hypot(static_cast<float>(exact.width), static_cast<float>(exact.height)) / 4;
    const float slack = std::max(0.5f, static_cast<float>(exact.softness) / 16);
    const long step = std::max(1L, static_cast<long>(16 * 180 / 3.14159265f * 2 * slack / std::max(reach, 1.0f)));
    Key stepped = exact;
    stepped.angle = static_cast<int16_t>(std::lround(static_cast<float>(exact.angle) / static_cast<float>(step)) * step);
    Entry* e = Find(stepped, body, rim, turnedRendersThisFrame_ < kTurnedRendersPerFrame);
    if (!e) return false;
    Copy(stepped, kind, *e, centre);
    stoodIn_.push_back(exact);
    ++standIns_;
    return true;
}

void ShapeCache::Copy(const Key& key, const KindKey& kind, const Entry& e, engine::Vector2 centre) {
    const float tw = static_cast<float>(e.width), th = static_cast<float>(e.height);
    const int x = static_cast<int>(std::round(centre.x - tw / 2)), y = static_cast<int>(std::round(centre.y - th / 2));
    for (const SDL_Rect& band : e.bands) {
        const SDL_Rect to{x + band.x, y + band.y, band.w, band.h};
        SDL_RenderCopy(renderer_, e.texture, &band, &to);
    }
    kinds_[kind] = {key, frame_};
}

bool ShapeCache::DrawSliced(const Key& from, const Entry& e, const SDL_FRect& dst, float fx, float fy, SDL_Color body) {
    // Scaling a large image is the software renderer's slowest copy, and a panel popping in or a
    // backdrop fading is mostly its flat middle: that is filled, the rim copied in eight pieces.
    constexpr float kLarge = 256 * 256;
    if (dst.w * dst.h < kLarge) return false;
    const float flat = std::max(static_cast<float>(from.radius), static_cast<float>(from.outline)) / 4 + static_cast<float>(from.softness) / 4;
    const int inset = e.pad + static_cast<int>(std::ceil(flat)) + 1;
    if (2 * inset >= e.width || 2 * inset >= e.height) return false;
    // Whole output pixels, so the pieces neither overlap nor leave gaps.
    const int sx[4] = {0, inset, e.width - inset, e.width}, sy[4] = {0, inset, e.height - inset, e.height};
    const int x0 = static_cast<int>(std::lround(dst.x)), x3 = static_cast<int>(std::lround(dst.x + dst.w));
    const int y0 = static_cast<int>(std::lround(dst.y)), y3 = static_cast<int>(std::lround(dst.y + dst.h));
    const int rx = std::max(1, static_cast<int>(std::lround(static_cast<float>(inset) * fx)));
    const int ry = std::max(1, static_cast<int>(std::lround(static_cast<float>(inset) * fy)));
    if (x3 - x0 <= 2 * rx || y3 - y0 <= 2 * ry) return false;
    const int dx[4] = {x0, x0 + rx, x3 - rx, x3}, dy[4] = {y0, y0 + ry, y3 - ry, y3};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const SDL_Rect to{dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]};
            if (row == 1 && column == 1) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, body.r, body.g, body.b, body.a);
                SDL_RenderFillRect(renderer_, &to);
                continue;
            }
            const SDL_Rect piece{sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]};
            SDL_RenderCopy(renderer_, e.texture, &piece, &to);
        }
    return true;
}

bool ShapeCache::StandIn(const Key& key, const KindKey& kind, engine::Vector2 centre, float w, float h, SDL_Color body,
                         SDL_Color rim) {
    if (!quick_ || body.a == 0 || entries_.count(key)) return false;
    // Asked for last frame too: it holds still, and its own image is worth rendering.
    if (std::find(stoodInLastFrame_.begin(), stoodInLastFrame_.end(), key) != stoodInLastFrame_.end()) return false;
    auto it = kinds_.find(kind);
    if (it == kinds_.end() || it->second.lastDrawn + 1 < frame_) return false;
    auto source = entries_.find(it->second.image);
    if (source == entries_.end() || !source->second.texture) return false;
    if ((source->first.body & 0xFF) < body.a) {
        // Fading in: a fainter image cannot stand in, so the kind gets one image at full opacity
        // that stands in for every step of the fade.
        Key opaque = key;
        const SDL_Color solidBody{body.r, body.g, body.b, 255};
        const SDL_Color solidRim{rim.r, rim.g, rim.b, static_cast<Uint8>(std::min(255, rim.a * 255 / body.a))};
        opaque.body = Pack(solidBody);
        opaque.rim = Pack(solidRim);
        opaque.angle = 0;
        if (!Find(opaque, solidBody, solidRim)) return false;
        it->second.image = opaque;
        source = entries_.find(opaque);
    }
    const Key& from = source->first;
    const Entry& e = source->second;
    // The source's image scaled as its shape must be to become this one, padding and all, and
    // turned the rest of the way (a turned source's box scales only roughly so; it is for a frame).
    const float fx = w / (static_cast<float>(from.width) / 2), fy = h / (static_cast<float>(from.height) / 2);
    const float dw = static_cast<float>(e.width) * fx, dh = static_cast<float>(e.height) * fy;
    const SDL_FRect dst{centre.x - dw / 2, centre.y - dh / 2, dw, dh};
    const double turn = (static_cast<double>(key.angle) - static_cast<double>(from.angle)) / 16;
    const auto alpha = static_cast<Uint8>(std::min(255u, (body.a * 255u + (from.body & 0xFF) / 2) / std::max(from.body & 0xFFu, 1u)));
    SDL_SetTextureAlphaMod(e.texture, alpha);
    if (turn != 0) SDL_RenderCopyExF(renderer_, e.texture, nullptr, &dst, -turn, nullptr, SDL_FLIP_NONE);
    else if (key.ellipse || from.angle != 0 || !DrawSliced(from, e, dst, fx, fy, body)) SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
    SDL_SetTextureAlphaMod(e.texture, 255);
    it->second.lastDrawn = frame_;
    source->second.lastUsed = frame_;
    stoodIn_.push_back(key);
    ++standIns_;
    return true;
}

}  // namespace app
