/*
 * Draws text runs and emoji by copying cached textures to the renderer. DrawText picks a size
 * bucket, measures each line, then walks a pen over its glyphs: an upright glyph is a white
 * texture tinted at draw time, while a turned one may be an image that Render samples from the
 * glyph's stored coverage. DrawGlyph draws whole emoji sequences, scaled once from a strike
 * surface. Faces and strikes that fail to load stay cached as null, so they are not retried on
 * every draw. EndFrame has to run once a frame, since it resets the render budget and ages the
 * turned images.
 */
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
    // Goes through uint8_t because char may be signed, and a negative value would upset the shifts
    // and comparisons below.
    const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(s[k]); };
    // Read without a check, so the caller must pass `i` below s.size().
    const uint8_t b0 = byte(i);
    // The lead byte's high bits give the number of continuation bytes: 0xC3 gives 1, 0xE2 gives 2,
    // 0xF0 gives 3. A stray continuation byte such as 0x80 fits no pattern and gives -1.
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes. For 0xC3 0xA9 that is 0x03, and the loop then makes 0x03 << 6 | 0x29 =
    // 0xE9.
    uint32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Steps over the lead byte alone, so a valid character right after a broken sequence
            // is still decoded.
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
    // At 90 degrees {1, 0} becomes {0, -1}: a point right of the centre moves above it.
    const float a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

}  // namespace

GlyphCache::GlyphCache(SDL_Renderer* renderer, FontFiles fonts) : renderer_(renderer), fonts_(std::move(fonts)) {}

// The textures need their renderer and the fonts need SDL_ttf still running, so this object must
// be destroyed before either is shut down. Entries for blanks and failures hold null pointers,
// hence the tests.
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
    // Opening one size shows whether the text font's file can be used; the face stays in faces_
    // for later draws at that bucket.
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
    // The angle can be negative; passing it through uint32_t keeps its sign from filling the upper
    // half of the 64-bit value.
    for (uint64_t v : {uint64_t{k.codepoint}, static_cast<uint64_t>(static_cast<uint32_t>(k.angle)), uint64_t{k.rgb}})
        h = (h ^ v) * 0x100000001b3ULL;
    return static_cast<std::size_t>(h);
}

void GlyphCache::EndFrame() {
    // Moves on before the clean-up, so an image drawn in the frame just ended has lastUsed equal
    // to frame_ - 1 in the tests below.
    ++frame_;
    turnedRendersThisFrame_ = 0;
    // Hands the ended frame's stood-in keys to the next frame's TurnedFor; clearing after the swap
    // reuses the other vector's storage.
    stoodInLastFrame_.swap(stoodIn_);
    stoodIn_.clear();
    // Frames a turned glyph may go unused before it is freed: text swinging in leaves a trail of angles.
    constexpr uint64_t kKeepFrames = 180;
    FreeUnusedTextures(turned_, frame_, kKeepFrames);
    // Spinning text leaves a new image a frame for each of its letters: past a bound, those not
    // drawn in the frame just ended go at once.
    if (turned_.size() > kMaxTurned)
        std::erase_if(turned_, [&](auto& entry) {
            // With frame_ now at 101, an image last used in frame 100 stays and one from 99 goes.
            // The map can therefore stay above kMaxTurned when a single frame drew more than that.
            if (entry.second.lastUsed + 1 >= frame_) return false;
            if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
            return true;
        });
}

// Looks for the exact image first. Failing that, a moving glyph in quick mode borrows or renders
// one at a stepped angle, and other glyphs render their own if the budget allows. On nullptr
// DrawText falls back to the upright texture. The pointer leads into turned_ and holds until
// EndFrame erases the entry.
const GlyphCache::Turned* GlyphCache::TurnedFor(Face& face, int bucket, uint32_t cp, float rotation, SDL_Color color) {
    // The remainder brings the angle into -180 to 180, so 370 and 10 degrees share the key angle
    // 160. The colour's alpha is left out: fading text keeps one image and varies its alpha mod.
    const TurnedKey key{bucket, cp, static_cast<int32_t>(std::lround(std::remainder(rotation, 360.0f) * 16)),
                        static_cast<uint32_t>(color.r) << 16 | static_cast<uint32_t>(color.g) << 8 | color.b};
    auto it = turned_.find(key);
    if (it != turned_.end()) {
        it->second.lastUsed = frame_;
        // A glyph without ink leaves an entry with no texture; answering from it avoids spending
        // budget on the same glyph again.
        return it->second.texture ? &it->second : nullptr;
    }
    // The very same angle and colour stood in a frame ago, so the glyph has stopped moving and
    // earns its own image.
    const bool holdsStill = std::find(stoodInLastFrame_.begin(), stoodInLastFrame_.end(), key) != stoodInLastFrame_.end();
    const bool mayRender = turnedRendersThisFrame_ < kTurnedRendersPerFrame;
    if (quick_ && !holdsStill) {
        // Turning: the image at the nearest step of turn, fine enough that no point of the glyph
        // lands more than half a pixel from where its own turn puts it.
        stoodIn_.push_back(key);
        ++standIns_;
        const Glyph& g = GlyphFor(face, cp);
        const float reach = std::max(std::hypot(static_cast<float>(g.width), static_cast<float>(g.height)) / 2, 1.0f);
        // One step moves the glyph's farthest corner by about a pixel of arc. A glyph 30 by 40 has
        // a reach of 25, so the step is 916.7 / 25, cut to 36 sixteenths or 2.25 degrees; a key
        // angle of 100 then rounds to 108.
        const int32_t step = std::max(1, static_cast<int>(16 * 180 / kPi / reach));
        TurnedKey stepped = key;
        stepped.angle = static_cast<int32_t>(std::lround(static_cast<float>(key.angle) / static_cast<float>(step))) * step;
        auto near = turned_.find(stepped);
        if (near != turned_.end()) {
            near->second.lastUsed = frame_;
            return near->second.texture ? &near->second : nullptr;
        }
        // Stepped images share the map with exact ones, so a glyph that comes to rest on a stepped
        // angle finds this one at the first lookup.
        return mayRender ? Render(face, stepped) : nullptr;
    }
    if (!mayRender) {
        ++standIns_;
        return nullptr;
    }
    return Render(face, key);
}

const GlyphCache::Turned* GlyphCache::Render(Face& face, const TurnedKey& key) {
    // Counted before any work is done, so a glyph that turns out to have no ink still uses up a
    // place in the budget.
    ++turnedRendersThisFrame_;
    Turned& t = turned_[key];
    t.lastUsed = frame_;
    const Coverage& upright = CoverageFor(face, key.codepoint);
    if (upright.width == 0) return nullptr;
    t.shift = upright.shift;

    const float a = static_cast<float>(key.angle) / 16 * kPi / 180, cosA = std::cos(a), sinA = std::sin(a);
    const float sw = static_cast<float>(upright.width), sh = static_cast<float>(upright.height);
    // The box around the turned ink, plus a pixel on each side for blended edges. Ink 20 by 10 at
    // 30 degrees spans 22.3 by 18.7, which gives an image of 25 by 21.
    t.width = static_cast<int>(std::ceil(std::fabs(sw * cosA) + std::fabs(sh * sinA))) + 2;
    t.height = static_cast<int>(std::ceil(std::fabs(sw * sinA) + std::fabs(sh * cosA))) + 2;
    // Drawn straight into the texture's own pixels: a spinning letter renders a new turn every frame.
    t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, t.width, t.height);
    void* pixels = nullptr;
    int pitch = 0;
    if (!t.texture || SDL_LockTexture(t.texture, nullptr, &pixels, &pitch) != 0) return nullptr;

    // Each pixel of the turned image samples the upright coverage where its centre turns back to,
    // blending the four nearest pixels, in 16.16 fixed point with 8-bit weights. The coverage has a
    // clear border a pixel wide, so a sample that reaches past the glyph reads nothing; each row
    // visits only the pixels whose samples fall on the glyph.
    const int stride = upright.width + 2;
    const uint8_t* cover = upright.alpha.data();  // the border's first pixel: sample (-1, -1)
    const uint32_t rgb = key.rgb;
    const auto fixed = [](float v) { return static_cast<int32_t>(std::lround(v * 65536)); };
    // One pixel to the right in the turned image moves the sample by (cosA, sinA), so the inner
    // loop needs two integer additions instead of a rotation.
    const int32_t du = fixed(cosA), dv = fixed(sinA);
    // Samples are kept one pixel on, so that a sample in the border is at or above 0.
    const int32_t uEnd = fixed(sw + 1), vEnd = fixed(sh + 1);
    const float x0 = 0.5f - static_cast<float>(t.width) / 2;
    // The span of x where u0 + x * d lies strictly between 0 and `limit`, widened by a pixel; the
    // test in the loop is exact.
    const auto span = [&](float u0, float d, float limit, int& from, int& to) {
        // The sample coordinate hardly changes along this row, so the row is wholly in or out and
        // dividing by d is avoided. A `to` of -1 empties the range, and the second call cannot
        // widen it again.
        if (std::fabs(d) < 1e-6f) {
            if (u0 <= 0 || u0 >= limit) to = -1;
            return;
        }
        const float width = static_cast<float>(t.width);
        // A small d gives huge quotients; clamping them first keeps the conversion to int in
        // range.
        float lo = std::clamp(-u0 / d, -2.0f, width + 2), hi = std::clamp((limit - u0) / d, -2.0f, width + 2);
        if (lo > hi) std::swap(lo, hi);
        from = std::max(from, static_cast<int>(std::floor(lo)) - 1);
        to = std::min(to, static_cast<int>(std::ceil(hi)) + 1);
    };
    for (int y = 0; y < t.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
        // A locked streaming texture's old pixels are not defined, so the whole row is cleared,
        // even if the range below turns out empty.
        std::memset(row, 0, static_cast<std::size_t>(t.width) * 4);
        const float oy = static_cast<float>(y) + 0.5f - static_cast<float>(t.height) / 2;
        // The inverse of Turn, taken about the image's centre and moved to the ink's centre. The
        // 0.5 is the border's one pixel less the half pixel between a pixel's edge and its centre.
        const float u0 = x0 * cosA - oy * sinA + sw / 2 + 0.5f, v0 = x0 * sinA + oy * cosA + sh / 2 + 0.5f;
        int from = 0, to = t.width - 1;
        span(u0, cosA, sw + 1, from, to);
        span(v0, sinA, sh + 1, from, to);
        if (from > to) continue;
        int32_t u = fixed(u0 + static_cast<float>(from) * cosA), v = fixed(v0 + static_cast<float>(from) * sinA);
        for (int x = from; x <= to; ++x, u += du, v += dv) {
            // These bounds also keep the four reads inside the coverage: u >> 16 is at most the
            // ink's width, so p[1] reaches no further than the right border, and likewise for
            // rows.
            if (u <= 0 || v <= 0 || u >= uEnd || v >= vEnd) continue;
            // The top 8 bits of each fraction are the blend weights. With fu = 128, fv = 0 and
            // upper pixels of 200 and 100, top is 38400 and the alpha comes out as 150.
            const int32_t fu = (u >> 8) & 0xFF, fv = (v >> 8) & 0xFF;
            const uint8_t* p = cover + static_cast<std::ptrdiff_t>(v >> 16) * stride + (u >> 16);
            const int32_t top = p[0] * (256 - fu) + p[1] * fu, bottom = p[stride] * (256 - fu) + p[stride + 1] * fu;
            const auto alpha = static_cast<uint32_t>((top * (256 - fv) + bottom * fv + 32768) >> 16);
            // The colour is not multiplied by alpha, which is what SDL_BLENDMODE_BLEND expects.
            if (alpha) row[x] = alpha << 24 | rgb;
        }
    }
    SDL_UnlockTexture(t.texture);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return &t;
}

const GlyphCache::Coverage& GlyphCache::CoverageFor(Face& face, uint32_t cp) {
    Coverage& c = face.coverage[cp];
    if (c.made) return c;
    // Set before rendering, so a glyph that fails is remembered as having no ink and is not tried
    // again.
    c.made = true;
    SDL_Surface* upright = TTF_RenderGlyph32_Blended(face.font, cp, {255, 255, 255, 255});
    SDL_Surface* argb = upright ? SDL_ConvertSurfaceFormat(upright, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (upright) SDL_FreeSurface(upright);
    if (!argb) return c;
    const auto alphaAt = [&](int x, int y) {
        uint32_t p = 0;
        // Copied out as a whole 32-bit pixel so that alpha is the top byte whatever the machine's
        // byte order.
        std::memcpy(&p, static_cast<const uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch + x * 4, 4);
        return static_cast<uint8_t>(p >> 24);
    };
    // Only the ink: the glyph's image is a line high and an advance wide, mostly clear.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alphaAt(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    // x1 is still -1 when no pixel had any alpha; the width then stays 0, which Render takes as
    // nothing to draw.
    if (x1 >= x0) {
        c.width = x1 - x0 + 1;
        c.height = y1 - y0 + 1;
        // Ink in columns 4 to 9 of an image 20 wide is centred on 7, against 10 for the image, so
        // the shift is (4 + 9 + 1 - 20) / 2 = -3.
        c.shift = {static_cast<float>(x0 + x1 + 1 - argb->w) / 2, static_cast<float>(y0 + y1 + 1 - argb->h) / 2};
        const int stride = c.width + 2;
        // Filling with zeros makes the clear border; the copy below lands one row and one column
        // in.
        c.alpha.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(c.height + 2), 0);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                c.alpha[static_cast<std::size_t>(y - y0 + 1) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x - x0 + 1)] =
                    alphaAt(x, y);
    }
    SDL_FreeSurface(argb);
    return c;
}

// Sizes up to 96 get a bucket each, those up to 192 go in steps of 2 and larger ones in steps of
// 4, which limits how many big faces are opened. Ties go up: 97 becomes 98 and 194 becomes 196.
// Anything below 4 uses 4.
int GlyphCache::Bucket(float px) {
    const int p = static_cast<int>(std::lround(std::max(px, 4.0f)));
    if (p <= 96) return p;
    const int step = p <= 192 ? 2 : 4;
    return (p + step / 2) / step * step;
}

// Counts cached entries, including those without a texture such as spaces; turned images are left
// out.
std::size_t GlyphCache::glyphCount() const {
    std::size_t n = emoji_.size();
    for (const auto& [bucket, face] : faces_) n += face.glyphs.size();
    return n;
}

GlyphCache::Face* GlyphCache::FaceFor(int bucket) {
    auto it = faces_.find(bucket);
    // A face that failed to open stays in the map with a null font, so the file is not opened
    // again on each draw. Pointers to faces stay valid because std::map does not move its
    // elements.
    if (it != faces_.end()) return it->second.font ? &it->second : nullptr;
    Face& face = faces_[bucket];
    face.font = TTF_OpenFont(fonts_.text.string().c_str(), bucket);
    if (!face.font) return nullptr;
    face.lineSkip = TTF_FontLineSkip(face.font);
    face.height = TTF_FontHeight(face.font);
    return &face;
}

// Takes over the surface and frees it even when no texture could be made, so callers must not
// touch it afterwards. Null passes through as null.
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

// The entry is filled once and kept. The reference survives later insertions, since
// std::unordered_map keeps its elements in place when it rehashes.
const GlyphCache::Glyph& GlyphCache::GlyphFor(Face& face, uint32_t cp) {
    auto it = face.glyphs.find(cp);
    if (it != face.glyphs.end()) return it->second;
    Glyph& g = face.glyphs[cp];
    if (!TTF_GlyphIsProvided32(face.font, cp) && emojiFont_ && TTF_GlyphIsProvided32(emojiFont_, cp)) {
        // A letter the text font lacks but the emoji font has: the emoji, one line high.
        SDL_Surface* s = TTF_RenderGlyph32_Blended(emojiFont_, cp, {255, 255, 255, 255});
        if (s) {
            g.height = face.height;
            // Keeps the emoji's proportions: a surface 136 by 128 at a face height of 56 becomes
            // 59 wide. The texture itself keeps its full size and is scaled as it is drawn.
            g.width = s->w * face.height / std::max(s->h, 1);
            g.advance = g.width;
            g.colour = true;
        }
        g.texture = Upload(s);
        return g;
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // When the metrics cannot be read, the advance stays 0 and the pen does not move.
    if (TTF_GlyphMetrics32(face.font, cp, &minX, &maxX, &minY, &maxY, &advance) == 0) g.advance = advance;
    // SDL_ttf puts the pen at the surface's left edge unless the glyph reaches left of it.
    g.left = std::min(minX, 0);
    // A space needs its advance but no texture, and the null texture makes DrawText skip the copy.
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
    // Built in a member string so that repeated lookups can reuse its storage. The height is part
    // of the key, as in "x@48", because each size has its own texture.
    key_.assign(utf8);
    key_ += '@';
    key_ += std::to_string(height);
    auto it = emoji_.find(key_);
    if (it != emoji_.end()) return it->second;
    Emoji& e = emoji_[key_];
    SDL_Surface* strike = StrikeFor(utf8);
    // The empty entry stays in emoji_, so DrawGlyph finds no texture and draws nothing from then
    // on.
    if (!strike) return e;
    // Scaled once with filtering, then copied at its own size every frame.
    e.height = height;
    e.width = std::max(1, strike->w * height / std::max(strike->h, 1));
    // Halving first keeps a large shrink from skipping over the emoji's fine lines.
    SDL_Surface* from = strike;
    SDL_Surface* halved = nullptr;
    // A strike 128 high wanted at 24 is halved to 64 and then 32, where it stops because 32 is
    // below 48; the last stretch goes from 32 to 24.
    while (from && from->h >= 2 * e.height && from->h >= 4) {
        SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, from->w / 2, from->h / 2, 32, SDL_PIXELFORMAT_ARGB8888);
        if (half) SDL_SoftStretchLinear(from, nullptr, half, nullptr);
        if (halved) SDL_FreeSurface(halved);
        // If the half could not be made, `from` becomes null, which ends the loop and leaves the
        // emoji without a texture. The strike is not freed here because strikes_ owns it.
        from = halved = half;
    }
    SDL_Surface* sized = from ? SDL_CreateRGBSurfaceWithFormat(0, e.width, e.height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (sized) SDL_SoftStretchLinear(from, nullptr, sized, nullptr);
    if (halved) SDL_FreeSurface(halved);
    e.texture = Upload(sized);
    return e;
}

// Checks each character on its own, not whether the font has one picture for the sequence. An
// empty string, or one of selectors and joiners alone, gives false.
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

// The surface remains owned by strikes_ and is shared by every height of the sequence, so callers
// must not free it. A failed rendering is kept as null.
SDL_Surface* GlyphCache::StrikeFor(std::string_view utf8) {
    std::string key(utf8);
    auto it = strikes_.find(key);
    if (it != strikes_.end()) return it->second;
    SDL_Surface*& strike = strikes_[key];
    std::string visible;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        // Copies the original bytes of each visible character, so U+2764 U+FE0F is rendered as
        // U+2764 alone.
        if (!Invisible(NextCodepoint(utf8, i))) visible.append(utf8.substr(start, i - start));
    }
    if (emojiFont_ && !visible.empty()) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(emojiFont_, visible.c_str(), {255, 255, 255, 255});
        if (rendered) {
            // SDL_SoftStretchLinear needs source and target in the same 32-bit format, and
            // EmojiFor makes its targets ARGB8888.
            strike = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rendered);
        }
    }
    return strike;
}

// Adds up advances and kerning at the bucket's size and scales the sum by `k`. It must step
// exactly as DrawText's pen does, or centred and right-aligned lines land off their place.
// Measuring also renders glyphs that are not cached yet.
float GlyphCache::LineWidth(Face& face, std::string_view line, float k) {
    float width = 0;
    uint32_t previous = 0;
    for (std::size_t i = 0; i < line.size();) {
        const uint32_t cp = NextCodepoint(line, i);
        // Skipped without touching `previous`, so the visible characters on either side are kerned
        // as neighbours.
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
    // Running while start <= size makes an empty string one line and gives a trailing newline an
    // empty line of its own: "a\n" has two. `lines` is thus at least 1 and lines - 1 below cannot
    // wrap.
    for (std::size_t start = 0; start <= utf8.size(); ++lines) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        width = std::max(width, LineWidth(*face, utf8.substr(start, end - start), k));
        start = end + 1;
    }
    // The last line adds its height, not a full skip: three lines with a skip of 56 and a height
    // of 55 come to 167 at k = 1.
    return {width, static_cast<float>(face->lineSkip) * k * static_cast<float>(lines - 1) + static_cast<float>(face->height) * k};
}

// Lays the run out upright around {0, 0}, then turns each glyph's centre about that point and the
// glyph about its own centre, which together turn the run as one piece.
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
    // Counts newlines so that it agrees with the loop below, and with TextExtent, on empty and
    // trailing lines.
    for (char ch : utf8) lines += ch == '\n';
    const float lineSkip = static_cast<float>(face->lineSkip) * k;
    float top = -(lineSkip * static_cast<float>(lines - 1) + static_cast<float>(face->height) * k) / 2;

    std::size_t start = 0;
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        const std::string_view line = utf8.substr(start, end - start);
        const float width = LineWidth(*face, line, k);
        // Measured from the run's centre. In a box 200 wide a line of 60 starts at -100 on the
        // left, 40 on the right and -30 centred, where the box plays no part.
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
                // The exact rotation places the centre even when the image is at a stepped angle,
                // so letters keep their places in the line and just their own tilt is approximate.
                const engine::Vector2 mid =
                    Turn({pen + static_cast<float>(g.left) + w / 2 + turned->shift.x, top + h / 2 + turned->shift.y}, rotation);
                const float tw = static_cast<float>(turned->width), th = static_cast<float>(turned->height);
                // Whole pixels keep this a plain copy with no resampling, which would blur the
                // image.
                const SDL_FRect dst{std::round(center.x + mid.x - tw / 2), std::round(center.y + mid.y - th / 2), tw, th};
                SDL_SetTextureAlphaMod(turned->texture, color.a);
                SDL_RenderCopyF(renderer_, turned->texture, nullptr, &dst);
            } else if (g.texture) {
                // Reached by upright, scaled and emoji glyphs, and by turned ones for which
                // TurnedFor had no image.
                const float w = static_cast<float>(g.width) * k, h = static_cast<float>(g.height) * k;
                const engine::Vector2 mid = Turn({pen + static_cast<float>(g.left) * k + w / 2, top + h / 2}, rotation);
                SDL_FRect dst{center.x + mid.x - w / 2, center.y + mid.y - h / 2, w, h};
                if (k == 1) {
                    dst.x = std::round(dst.x);
                    dst.y = std::round(dst.y);
                }
                // The texture is shared by every run that uses the glyph and keeps its last tint,
                // so the tint is set before each copy; white leaves an emoji's colours unchanged.
                if (g.colour) SDL_SetTextureColorMod(g.texture, 255, 255, 255);
                else SDL_SetTextureColorMod(g.texture, color.r, color.g, color.b);
                SDL_SetTextureAlphaMod(g.texture, color.a);
                // SDL turns clockwise for positive angles, hence the minus sign.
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
    // The emoji is drawn at its bucket's size rather than scaled to the exact height: 101 asked
    // for gives 102.
    const Emoji& e = EmojiFor(utf8, Bucket(pixelHeight));
    if (!e.texture) return;
    const float h = static_cast<float>(e.height), w = static_cast<float>(e.width);
    // Rounded so that an upright emoji is copied pixel for pixel.
    const SDL_FRect dst{std::round(center.x - w / 2), std::round(center.y - h / 2), w, h};
    SDL_SetTextureAlphaMod(e.texture, alpha);
    if (rotation == 0) SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
    else SDL_RenderCopyExF(renderer_, e.texture, nullptr, &dst, -rotation, nullptr, SDL_FLIP_NONE);
}

}  // namespace app
