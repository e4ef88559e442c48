#include "app/render/SdlFrameRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace app {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(engine::Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

}  // namespace

SdlFrameRenderer::SdlFrameRenderer(SDL_Renderer* renderer, FontFiles fonts, std::filesystem::path imageFolder)
    : renderer_(renderer), glyphs_(renderer, std::move(fonts)), shapeImages_(renderer), imageFolder_(std::move(imageFolder)) {}

SdlFrameRenderer::~SdlFrameRenderer() {
    for (auto& [name, texture] : images_)
        if (texture) SDL_DestroyTexture(texture);
}

void SdlFrameRenderer::Draw(const engine::DrawList& list) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    box_ = ScreenFit(list.screenSize(), w, h);

    // The backdrop fills the whole output, also strips beside a screen of another aspect, so the
    // game never shows bars.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Color clear = ToSdl(list.clearColor());
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    const float s = box_.scale();
    for (const engine::DrawCommand& c : list.commands()) {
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
    FlushShapes();
    shapeImages_.EndFrame();
    glyphs_.EndFrame();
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
