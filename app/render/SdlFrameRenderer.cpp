#include "app/render/SdlFrameRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(engine::Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

}  // namespace

SdlFrameRenderer::SdlFrameRenderer(SDL_Renderer* renderer, FontFiles fonts, std::filesystem::path imageFolder)
    : renderer_(renderer), glyphs_(renderer, std::move(fonts)), shapeImages_(renderer), imageFolder_(std::move(imageFolder)) {
    SDL_RendererInfo info{};
    keepsPixels_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
    last_.reserve(512);
    current_.reserve(512);
    lastBySignature_.reserve(512);
}

SdlFrameRenderer::~SdlFrameRenderer() {
    for (auto& [name, texture] : images_)
        if (texture) SDL_DestroyTexture(texture);
    if (kept_) SDL_DestroyTexture(kept_);
}

void SdlFrameRenderer::Draw(const engine::DrawList& list) {
    standInsBefore_ = StandInCount();
    redrawNext_.clear();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    DrawWhole(list, w, h);
    // Snapshots draw every frame whole, so this one is not remembered: a DrawChanges after it
    // draws its frame whole.
    lastValid_ = false;
    EndFrame();
}

void SdlFrameRenderer::DrawWhole(const engine::DrawList& list, int w, int h) {
    box_ = ScreenFit(list.screenSize(), w, h);

    // The backdrop fills the whole output, also strips beside a screen of another aspect, so the
    // game never shows bars.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Color clear = ToSdl(list.clearColor());
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const engine::DrawCommand& c : list.commands()) DrawOne(list, c);
    FlushShapes();
}

void SdlFrameRenderer::DrawChanges(const engine::DrawList& list) {
    standInsBefore_ = StandInCount();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!keepsPixels_) {
        int kw = 0, kh = 0;
        if (kept_) SDL_QueryTexture(kept_, nullptr, nullptr, &kw, &kh);
        if (!kept_ || kw != w || kh != h) {
            if (kept_) SDL_DestroyTexture(kept_);
            kept_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            lastValid_ = false;
        }
        if (!kept_) {
            // No texture to keep the frame in: every frame is drawn whole.
            Draw(list);
            return;
        }
        SDL_SetRenderTarget(renderer_, kept_);
    }

    const auto& commands = list.commands();
    const auto& signatures = list.commandSignatures();
    const engine::Color clear = list.clearColor();
    bool whole = !lastValid_ || w != lastWidth_ || h != lastHeight_ || !(list.screenSize() == box_.screen()) ||
                 clear.r != lastClear_.r || clear.g != lastClear_.g || clear.b != lastClear_.b || signatures.size() != commands.size();
    current_.clear();
    if (!whole) {
        box_ = ScreenFit(list.screenSize(), w, h);
        dirty_.Reset(w, h);
        // A command drawn last frame too, with the same signature, covers the same pixels as then;
        // what is new, gone or drawn in another order against the rest is drawn again.
        lastBySignature_.clear();
        for (uint32_t i = 0; i < last_.size(); ++i) lastBySignature_.emplace_back(last_[i].signature, i);
        std::sort(lastBySignature_.begin(), lastBySignature_.end());
        matched_.assign(last_.size(), 0);
        int64_t latest = -1;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            auto it = std::lower_bound(lastBySignature_.begin(), lastBySignature_.end(), std::pair<uint64_t, uint32_t>{signatures[i], 0});
            while (it != lastBySignature_.end() && it->first == signatures[i] && matched_[it->second]) ++it;
            if (it != lastBySignature_.end() && it->first == signatures[i]) {
                matched_[it->second] = 1;
                current_.push_back(last_[it->second]);
                // Drawn before something it used to be drawn after: where the two overlap the order
                // shows, so this one's patch is drawn again.
                if (it->second < latest) dirty_.Mark(current_.back().box);
                latest = std::max<int64_t>(latest, it->second);
            } else {
                current_.push_back(Measure(list, commands[i], signatures[i]));
                dirty_.Mark(current_.back().box);
            }
        }
        for (std::size_t j = 0; j < last_.size(); ++j)
            if (!matched_[j]) dirty_.Mark(last_[j].box);
        // What stood in for its own image last frame is drawn properly now.
        for (const SDL_Rect& box : redrawNext_) dirty_.Mark(box);
        // What is drawn whole and reaches into a patch makes its whole box a patch, which may
        // reach other such things.
        for (bool grew = true; grew;) {
            grew = false;
            for (const Drawn& d : current_)
                if (d.whole && dirty_.Touches(d.box) && !dirty_.Covers(d.box)) {
                    dirty_.Mark(d.box);
                    grew = true;
                }
        }
        // Past about half the screen, patches cost more than drawing it all once.
        whole = dirty_.share() > 0.5;
    }

    redrawNext_.clear();
    if (whole) {
        DrawWhole(list, w, h);
        drawnShare_ = 1;
        Remember(list, w, h);
    } else {
        drawnShare_ = dirty_.share();
        const SDL_Color backdrop = ToSdl(clear);
        const std::vector<SDL_Rect>& patches = dirty_.Rectangles();
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, backdrop.r, backdrop.g, backdrop.b, 255);
        SDL_RenderFillRects(renderer_, patches.data(), static_cast<int>(patches.size()));
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        // Command by command, each into every patch it reaches, so each pixel sees the commands in
        // the frame's order; one drawn whole lies in patches all over, so its box is its clip.
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const Drawn& d = current_[i];
            const uint64_t standIns = StandInCount();
            if (d.whole) {
                if (!dirty_.Touches(d.box)) continue;
                SDL_RenderSetClipRect(renderer_, &d.box);
                DrawOne(list, commands[i]);
                FlushShapes();
            } else {
                for (const SDL_Rect& patch : patches) {
                    if (!SDL_HasIntersection(&d.box, &patch)) continue;
                    SDL_RenderSetClipRect(renderer_, &patch);
                    DrawOne(list, commands[i]);
                    FlushShapes();
                }
            }
            if (StandInCount() != standIns) redrawNext_.push_back(d.box);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        last_.swap(current_);
    }
    // Stand-ins in a whole frame make the next one whole too; in patches, their patches are noted.
    lastValid_ = !whole || StandInCount() == standInsBefore_;
    EndFrame();

    if (!keepsPixels_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, kept_, nullptr, nullptr);
    }
}

void SdlFrameRenderer::Remember(const engine::DrawList& list, int w, int h) {
    const auto& commands = list.commands();
    const auto& signatures = list.commandSignatures();
    last_.clear();
    for (std::size_t i = 0; i < commands.size(); ++i) last_.push_back(Measure(list, commands[i], signatures[i]));
    lastWidth_ = w;
    lastHeight_ = h;
    lastClear_ = list.clearColor();
}

void SdlFrameRenderer::EndFrame() {
    standIns_ = StandInCount() != standInsBefore_;
    shapeImages_.EndFrame();
    glyphs_.EndFrame();
}

SdlFrameRenderer::Drawn SdlFrameRenderer::Measure(const engine::DrawList& list, const engine::DrawCommand& c, uint64_t signature) {
    const float s = box_.scale();
    // Turned things may be turned by the renderer; a radial fill is tessellated; images are scaled.
    bool whole = c.rotation != 0;
    const engine::Vector2 centre = box_.ToOutput(c.center);
    float halfW = 0, halfH = 0;
    // Edges are anti-aliased and copies land on whole pixels, so every box gets a few pixels more.
    float pad = 3;
    switch (c.primitive) {
        case engine::DrawPrimitive::RoundedRect:
        case engine::DrawPrimitive::Circle:
        case engine::DrawPrimitive::Sprite:
            halfW = std::fabs(c.size.x) * s / 2;
            halfH = std::fabs(c.size.y) * s / 2;
            pad += c.softness * s;
            whole = whole || c.primitive == engine::DrawPrimitive::Sprite || !ShapeCache::CanDraw(c);
            break;
        case engine::DrawPrimitive::Text: {
            const engine::Vector2 extent = glyphs_.TextExtent(list.TextOf(c), c.fontSize * s);
            const float box = c.size.x * s;
            // Where the run sits in its box (as GlyphCache::DrawText aligns it), from the centre.
            const float left = c.align == engine::TextAlign::Left ? -box / 2 : c.align == engine::TextAlign::Right ? box / 2 - extent.x : -extent.x / 2;
            halfW = std::max(std::fabs(left), std::fabs(left + extent.x));
            halfH = extent.y / 2;
            // Glyph images reach past their advance (overhangs, the pen's rounding).
            pad += 0.25f * c.fontSize * s;
            // Sizes between the glyph cache's buckets are scaled copies.
            whole = whole || std::fabs(c.fontSize * s - static_cast<float>(GlyphCache::Bucket(c.fontSize * s))) > 0.5f;
            break;
        }
        case engine::DrawPrimitive::Glyph:
            // Emoji sequences are about as wide as high; flags and joined ones somewhat wider.
            halfW = c.fontSize * s;
            halfH = c.fontSize * s / 2;
            break;
    }
    if (c.rotation != 0) halfW = halfH = std::hypot(halfW, halfH);
    halfW += pad;
    halfH += pad;
    const int x0 = static_cast<int>(std::floor(centre.x - halfW)), y0 = static_cast<int>(std::floor(centre.y - halfH));
    const int x1 = static_cast<int>(std::ceil(centre.x + halfW)), y1 = static_cast<int>(std::ceil(centre.y + halfH));
    return {signature, {x0, y0, x1 - x0, y1 - y0}, whole};
}

void SdlFrameRenderer::DrawOne(const engine::DrawList& list, const engine::DrawCommand& c) {
    const float s = box_.scale();
    switch (c.primitive) {
        case engine::DrawPrimitive::RoundedRect:
        case engine::DrawPrimitive::Circle:
            // Consecutive tessellated shapes go to the renderer as one batch of triangles.
            if (shapeImages_.CanDraw(c)) {
                FlushShapes();
                if (shapeImages_.Draw(c, box_)) break;
            }
            shapes_.Add(c, box_);
            break;
        case engine::DrawPrimitive::Text:
            FlushShapes();
            glyphs_.DrawText(list.TextOf(c), c.fontSize * s, box_.ToOutput(c.center), c.size.x * s, c.align, c.rotation,
                             ToSdl(c.color));
            break;
        case engine::DrawPrimitive::Glyph:
            FlushShapes();
            glyphs_.DrawGlyph(list.TextOf(c), c.fontSize * s, box_.ToOutput(c.center), c.rotation, Channel(c.color.a));
            break;
        case engine::DrawPrimitive::Sprite:
            FlushShapes();
            DrawImage(c, list.TextOf(c));
            break;
    }
}

void SdlFrameRenderer::FlushShapes() {
    if (shapes_.empty()) return;
    const auto& v = shapes_.vertices();
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
    shapes_.Clear();
}

SDL_Texture* SdlFrameRenderer::ImageFor(std::string_view file) {
    std::string key(file);
    auto it = images_.find(key);
    if (it != images_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (!file.empty() && !imageFolder_.empty()) {
        if (SDL_Surface* surface = IMG_Load((imageFolder_ / key).string().c_str())) {
            texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
            if (texture) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            }
        }
    }
    images_.emplace(std::move(key), texture);
    return texture;
}

void SdlFrameRenderer::DrawImage(const engine::DrawCommand& c, std::string_view file) {
    SDL_Texture* texture = ImageFor(file);
    if (!texture) {
        // A missing picture shows as its box, so the layout stays readable.
        engine::DrawCommand box = c;
        box.primitive = engine::DrawPrimitive::RoundedRect;
        shapes_.Add(box, box_);
        FlushShapes();
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float s = box_.scale();
    float w = c.size.x * s, h = c.size.y * s;
    SDL_Rect src{0, 0, tw, th};
    // Horizontal and vertical fills crop the picture; a radial fill shows it whole.
    const engine::Vector2 centre = box_.ToOutput(c.center);
    engine::Vector2 shift{0, 0};
    if (c.fillAmount < 1 && c.fillMethod == engine::Sprite::FillMethod::Horizontal) {
        src.w = static_cast<int>(std::lround(static_cast<float>(tw) * c.fillAmount));
        shift.x = -w * (1 - c.fillAmount) / 2;
        w *= c.fillAmount;
    } else if (c.fillAmount < 1 && c.fillMethod == engine::Sprite::FillMethod::Vertical) {
        src.h = static_cast<int>(std::lround(static_cast<float>(th) * c.fillAmount));
        src.y = th - src.h;
        shift.y = h * (1 - c.fillAmount) / 2;
        h *= c.fillAmount;
    }
    const float a = c.rotation * 3.14159265f / 180;
    const engine::Vector2 turned{shift.x * std::cos(a) + shift.y * std::sin(a), -shift.x * std::sin(a) + shift.y * std::cos(a)};
    const SDL_FRect dst{centre.x + turned.x - w / 2, centre.y + turned.y - h / 2, w, h};
    const SDL_Color color = ToSdl(c.color);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, -c.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
}

}  // namespace app
