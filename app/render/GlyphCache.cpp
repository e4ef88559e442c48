#include "app/render/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/render/TurnedCopy.h"
#include "app/render/UnusedTextures.h"

namespace app {
namespace {

constexpr float kPi = 3.14159265358979f;
// Noto Color Emoji is a bitmap font with one strike; asking for it avoids a rescale inside FreeType.
constexpr int kEmojiStrike = 109;

// Decodes one UTF-8 sequence at `i`, moving past it; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b0 = byte(i);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Variation selectors and joiners only steer emoji presentation; the font draws them as boxes.
bool Invisible(uint32_t cp) { return cp == 0xFE0F || cp == 0xFE0E || cp == 0x200D; }

// Output pixels are y down; a counter-clockwise turn on screen is clockwise in those numbers.
engine::Vector2 Turn(engine::Vector2 v, float degrees) {
    const float a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

}  // namespace

GlyphCache::GlyphCache(SDL_Renderer* renderer, FontFiles fonts) : renderer_(renderer), fonts_(std::move(fonts)) {}

GlyphCache::~GlyphCache() {
    for (auto& [bucket, face] : faces_) {
        for (auto& [cp, glyph] : face.glyphs)
            if (glyph.texture) SDL_DestroyTexture(glyph.texture);
        if (face.font) TTF_CloseFont(face.font);
    }
    for (auto& [text, e] : emoji_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [key, t] : turned_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [text, strike] : strikes_)
        if (strike) SDL_FreeSurface(strike);
    if (emojiFont_) TTF_CloseFont(emojiFont_);
}

bool GlyphCache::Open(std::string& error) {
    if (!FaceFor(48)) {
        error = "cannot open " + fonts_.text.string() + ": " + TTF_GetError();
        return false;
    }
    emojiFont_ = TTF_OpenFont(fonts_.emoji.string().c_str(), kEmojiStrike);
    if (!emojiFont_) {
        error = "cannot open " + fonts_.emoji.string() + ": " + TTF_GetError();
        return false;
    }
    return true;
}

std::size_t GlyphCache::TurnedKeyHash::operator()(const TurnedKey& k) const {
    uint64_t h = static_cast<uint64_t>(k.bucket);
    for (uint64_t v : {uint64_t{k.codepoint}, static_cast<uint64_t>(static_cast<uint32_t>(k.angle)), uint64_t{k.rgb}})
        h = (h ^ v) * 0x100000001b3ULL;
    return static_cast<std::size_t>(h);
}

void GlyphCache::EndFrame() {
    ++frame_;
    turnedRendersThisFrame_ = 0;
    stoodInLastFrame_.swap(stoodIn_);
    stoodIn_.clear();
    // Frames a turned glyph may go unused before it is freed: text swinging in leaves a trail of angles.
    constexpr uint64_t kKeepFrames = 180;
    FreeUnusedTextures(turned_, frame_, kKeepFrames);
}

const GlyphCache::Turned* GlyphCache::TurnedFor(Face& face, int bucket, uint32_t cp, float rotation, SDL_Color color) {
    const TurnedKey key{bucket, cp, static_cast<int32_t>(std::lround(std::remainder(rotation, 360.0f) * 16)),
                        static_cast<uint32_t>(color.r) << 16 | static_cast<uint32_t>(color.g) << 8 | color.b};
    auto it = turned_.find(key);
    if (it != turned_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    const bool holdsStill = std::find(stoodInLastFrame_.begin(), stoodInLastFrame_.end(), key) != stoodInLastFrame_.end();
    if (turnedRendersThisFrame_ >= kTurnedRendersPerFrame || (quick_ && !holdsStill)) {
        if (quick_) stoodIn_.push_back(key);
        ++standIns_;
        return nullptr;
    }
    ++turnedRendersThisFrame_;
    Turned& t = turned_[key];
    t.lastUsed = frame_;
    SDL_Surface* upright = TTF_RenderGlyph32_Blended(face.font, cp, {255, 255, 255, 255});
    SDL_Surface* argb = upright ? SDL_ConvertSurfaceFormat(upright, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (upright) SDL_FreeSurface(upright);
    if (!argb) return nullptr;

    // Each pixel of the turned image samples the upright coverage where its centre turns back to,
    // blending the four nearest pixels.
    const float a = static_cast<float>(key.angle) / 16 * kPi / 180, cosA = std::cos(a), sinA = std::sin(a);
    const float sw = static_cast<float>(argb->w), sh = static_cast<float>(argb->h);
    t.width = static_cast<int>(std::ceil(std::fabs(sw * cosA) + std::fabs(sh * sinA))) + 2;
    t.height = static_cast<int>(std::ceil(std::fabs(sw * sinA) + std::fabs(sh * cosA))) + 2;
    pixels_.assign(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height), 0);
    const auto coverage = [&](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= argb->w || y >= argb->h) return 0;
        const auto* row = static_cast<const uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch;
        uint32_t p = 0;
        std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
        return static_cast<float>(p >> 24);
    };
    const uint32_t rgb = key.rgb;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const float ox = static_cast<float>(x) + 0.5f - static_cast<float>(t.width) / 2;
            const float oy = static_cast<float>(y) + 0.5f - static_cast<float>(t.height) / 2;
            const float u = ox * cosA - oy * sinA + sw / 2 - 0.5f, v = ox * sinA + oy * cosA + sh / 2 - 0.5f;
            const float fu = std::floor(u), fv = std::floor(v);
            const int iu = static_cast<int>(fu), iv = static_cast<int>(fv);
            const float du = u - fu, dv = v - fv;
            const float value = (coverage(iu, iv) * (1 - du) + coverage(iu + 1, iv) * du) * (1 - dv) +
                                (coverage(iu, iv + 1) * (1 - du) + coverage(iu + 1, iv + 1) * du) * dv;
            const auto alpha = static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
            if (alpha) pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)] = alpha << 24 | rgb;
        }
    }
    SDL_FreeSurface(argb);
    t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
    if (!t.texture) return nullptr;
    SDL_UpdateTexture(t.texture, nullptr, pixels_.data(), t.width * 4);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return &t;
}

int GlyphCache::Bucket(float px) {
    const int p = static_cast<int>(std::lround(std::max(px, 4.0f)));
    if (p <= 96) return p;
    const int step = p <= 192 ? 2 : 4;
    return (p + step / 2) / step * step;
}

std::size_t GlyphCache::glyphCount() const {
    std::size_t n = emoji_.size();
    for (const auto& [bucket, face] : faces_) n += face.glyphs.size();
    return n;
}

GlyphCache::Face* GlyphCache::FaceFor(int bucket) {
    auto it = faces_.find(bucket);
    if (it != faces_.end()) return it->second.font ? &it->second : nullptr;
    Face& face = faces_[bucket];
    face.font = TTF_OpenFont(fonts_.text.string().c_str(), bucket);
    if (!face.font) return nullptr;
    face.lineSkip = TTF_FontLineSkip(face.font);
    face.height = TTF_FontHeight(face.font);
    return &face;
}

SDL_Texture* GlyphCache::Upload(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

const GlyphCache::Glyph& GlyphCache::GlyphFor(Face& face, uint32_t cp) {
    auto it = face.glyphs.find(cp);
    if (it != face.glyphs.end()) return it->second;
    Glyph& g = face.glyphs[cp];
    if (!TTF_GlyphIsProvided32(face.font, cp) && emojiFont_ && TTF_GlyphIsProvided32(emojiFont_, cp)) {
        // A letter the text font lacks but the emoji font has: the emoji, one line high.
        SDL_Surface* s = TTF_RenderGlyph32_Blended(emojiFont_, cp, {255, 255, 255, 255});
        if (s) {
            g.height = face.height;
            g.width = s->w * face.height / std::max(s->h, 1);
            g.advance = g.width;
            g.colour = true;
        }
        g.texture = Upload(s);
        return g;
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face.font, cp, &minX, &maxX, &minY, &maxY, &advance) == 0) g.advance = advance;
    // SDL_ttf puts the pen at the surface's left edge unless the glyph reaches left of it.
    g.left = std::min(minX, 0);
    if (cp != ' ') {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(face.font, cp, {255, 255, 255, 255});
        if (s) {
            g.width = s->w;
            g.height = s->h;
        }
        g.texture = Upload(s);
    }
    return g;
}

const GlyphCache::Emoji& GlyphCache::EmojiFor(std::string_view utf8, int height) {
    key_.assign(utf8);
    key_ += '@';
    key_ += std::to_string(height);
    auto it = emoji_.find(key_);
    if (it != emoji_.end()) return it->second;
    Emoji& e = emoji_[key_];
    SDL_Surface* strike = StrikeFor(utf8);
    if (!strike) return e;
    // Scaled once with filtering, then copied at its own size every frame.
    e.height = height;
    e.width = std::max(1, strike->w * height / std::max(strike->h, 1));
    // Halving first keeps a large shrink from skipping over the emoji's fine lines.
    SDL_Surface* from = strike;
    SDL_Surface* halved = nullptr;
    while (from && from->h >= 2 * e.height && from->h >= 4) {
        SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, from->w / 2, from->h / 2, 32, SDL_PIXELFORMAT_ARGB8888);
        if (half) SDL_SoftStretchLinear(from, nullptr, half, nullptr);
        if (halved) SDL_FreeSurface(halved);
        from = halved = half;
    }
    SDL_Surface* sized = from ? SDL_CreateRGBSurfaceWithFormat(0, e.width, e.height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (sized) SDL_SoftStretchLinear(from, nullptr, sized, nullptr);
    if (halved) SDL_FreeSurface(halved);
    e.texture = Upload(sized);
    return e;
}

bool GlyphCache::HasEmoji(std::string_view utf8) const {
    if (!emojiFont_) return false;
    bool any = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextCodepoint(utf8, i);
        if (Invisible(cp)) continue;
        if (!TTF_GlyphIsProvided32(emojiFont_, cp)) return false;
        any = true;
    }
    return any;
}

SDL_Surface* GlyphCache::StrikeFor(std::string_view utf8) {
    std::string key(utf8);
    auto it = strikes_.find(key);
    if (it != strikes_.end()) return it->second;
    SDL_Surface*& strike = strikes_[key];
    std::string visible;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        if (!Invisible(NextCodepoint(utf8, i))) visible.append(utf8.substr(start, i - start));
    }
    if (emojiFont_ && !visible.empty()) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(emojiFont_, visible.c_str(), {255, 255, 255, 255});
        if (rendered) {
            strike = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rendered);
        }
    }
    return strike;
}

float GlyphCache::LineWidth(Face& face, std::string_view line, float k) {
    float width = 0;
    uint32_t previous = 0;
    for (std::size_t i = 0; i < line.size();) {
        const uint32_t cp = NextCodepoint(line, i);
        if (Invisible(cp)) continue;
        if (previous) width += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face.font, previous, cp));
        width += static_cast<float>(GlyphFor(face, cp).advance);
        previous = cp;
    }
    return width * k;
}

engine::Vector2 GlyphCache::TextExtent(std::string_view utf8, float pixelSize) {
    if (pixelSize < 1) return {0, 0};
    const int bucket = Bucket(pixelSize);
    Face* face = FaceFor(bucket);
    if (!face) return {0, 0};
    // As DrawText scales.
    const float k = std::fabs(pixelSize - static_cast<float>(bucket)) <= 0.5f ? 1.0f : pixelSize / static_cast<float>(bucket);
    float width = 0;
    std::size_t lines = 0;
    for (std::size_t start = 0; start <= utf8.size(); ++lines) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        width = std::max(width, LineWidth(*face, utf8.substr(start, end - start), k));
        start = end + 1;
    }
    return {width, static_cast<float>(face->lineSkip) * k * static_cast<float>(lines - 1) + static_cast<float>(face->height) * k};
}

void GlyphCache::DrawText(std::string_view utf8, float pixelSize, engine::Vector2 center, float boxWidth,
                          engine::TextAlign align, float rotation, SDL_Color color) {
    if (pixelSize < 1 || color.a == 0) return;
    const int bucket = Bucket(pixelSize);
    Face* face = FaceFor(bucket);
    if (!face) return;
    // Within half a pixel of the bucket the glyphs are drawn at their own size: unscaled copies are
    // sharper, and much faster on the software renderer.
    const float k = std::fabs(pixelSize - static_cast<float>(bucket)) <= 0.5f ? 1.0f : pixelSize / static_cast<float>(bucket);

    std::size_t lines = 1;
    for (char ch : utf8) lines += ch == '\n';
    const float lineSkip = static_cast<float>(face->lineSkip) * k;
    float top = -(lineSkip * static_cast<float>(lines - 1) + static_cast<float>(face->height) * k) / 2;

    std::size_t start = 0;
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        const std::string_view line = utf8.substr(start, end - start);
        const float width = LineWidth(*face, line, k);
        float pen = align == engine::TextAlign::Left    ? -boxWidth / 2
                    : align == engine::TextAlign::Right ? boxWidth / 2 - width
                                                        : -width / 2;
        uint32_t previous = 0;
        for (std::size_t i = 0; i < line.size();) {
            const uint32_t cp = NextCodepoint(line, i);
            if (Invisible(cp)) continue;
            if (previous) pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face->font, previous, cp)) * k;
            previous = cp;
            const Glyph& g = GlyphFor(*face, cp);
            const Turned* turned = g.texture && !g.colour && k == 1 && rotation != 0 ? TurnedFor(*face, bucket, cp, rotation, color)
                                                                                 : nullptr;
            if (turned) {
                const float w = static_cast<float>(g.width), h = static_cast<float>(g.height);
                const engine::Vector2 mid = Turn({pen + static_cast<float>(g.left) + w / 2, top + h / 2}, rotation);
                const float tw = static_cast<float>(turned->width), th = static_cast<float>(turned->height);
                const SDL_FRect dst{std::round(center.x + mid.x - tw / 2), std::round(center.y + mid.y - th / 2), tw, th};
                SDL_SetTextureAlphaMod(turned->texture, color.a);
                SDL_RenderCopyF(renderer_, turned->texture, nullptr, &dst);
            } else if (g.texture) {
                const float w = static_cast<float>(g.width) * k, h = static_cast<float>(g.height) * k;
                const engine::Vector2 mid = Turn({pen + static_cast<float>(g.left) * k + w / 2, top + h / 2}, rotation);
                SDL_FRect dst{center.x + mid.x - w / 2, center.y + mid.y - h / 2, w, h};
                if (k == 1) {
                    dst.x = std::round(dst.x);
                    dst.y = std::round(dst.y);
                }
                if (g.colour) SDL_SetTextureColorMod(g.texture, 255, 255, 255);
                else SDL_SetTextureColorMod(g.texture, color.r, color.g, color.b);
                SDL_SetTextureAlphaMod(g.texture, color.a);
                if (rotation == 0) SDL_RenderCopyF(renderer_, g.texture, nullptr, &dst);
                else if (quick_) CopyTurned(renderer_, g.texture, nullptr, dst, -rotation, g.colour ? SDL_Color{255, 255, 255, color.a} : color);
                else SDL_RenderCopyExF(renderer_, g.texture, nullptr, &dst, -rotation, nullptr, SDL_FLIP_NONE);
            }
            pen += static_cast<float>(g.advance) * k;
        }
        top += lineSkip;
        start = end + 1;
    }
}

void GlyphCache::DrawGlyph(std::string_view utf8, float pixelHeight, engine::Vector2 center, float rotation, Uint8 alpha) {
    if (pixelHeight < 1 || alpha == 0) return;
    const Emoji& e = EmojiFor(utf8, Bucket(pixelHeight));
    if (!e.texture) return;
    const float h = static_cast<float>(e.height), w = static_cast<float>(e.width);
    const SDL_FRect dst{std::round(center.x - w / 2), std::round(center.y - h / 2), w, h};
    SDL_SetTextureAlphaMod(e.texture, alpha);
    if (rotation == 0) SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
    else SDL_RenderCopyExF(renderer_, e.texture, nullptr, &dst, -rotation, nullptr, SDL_FLIP_NONE);
}

}  // namespace app
