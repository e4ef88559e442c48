// Rasterises a DrawList with an SDL_Renderer: shapes from the shape cache (triangles for radial
// fills), text and emoji from the glyph cache, image sprites from the asset folder. The window and
// the PNG snapshots both draw with it.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/render/FontLocator.h"
#include "app/render/GlyphCache.h"
#include "app/render/Letterbox.h"
#include "app/render/ShapeCache.h"
#include "app/render/ShapeTessellator.h"
#include "engine/render/DrawList.h"

namespace app {

class SdlFrameRenderer {
public:
    // The fonts are opened by Open; image sprites are looked up in `imageFolder`.
    SdlFrameRenderer(SDL_Renderer* renderer, FontFiles fonts, std::filesystem::path imageFolder = {});
    ~SdlFrameRenderer();
    SdlFrameRenderer(const SdlFrameRenderer&) = delete;
    SdlFrameRenderer& operator=(const SdlFrameRenderer&) = delete;

    bool Open(std::string& error) { return glyphs_.Open(error); }

    // Draws the whole frame onto the renderer's target: bars, the clear colour, then every command.
    void Draw(const engine::DrawList& list);
    // The letterbox of the last frame (pointer mapping uses it).
    const Letterbox& letterbox() const { return box_; }
    const ShapeCache& shapeCache() const { return shapeImages_; }

    static constexpr SDL_Color kBars{18, 14, 22, 255};

private:
    void FlushShapes();
    void DrawImage(const engine::DrawCommand& command, std::string_view file);
    SDL_Texture* ImageFor(std::string_view file);

    SDL_Renderer* renderer_;
    GlyphCache glyphs_;
    ShapeCache shapeImages_;
    ShapeTessellator shapes_;  // what the images cannot show: radial fills
    std::filesystem::path imageFolder_;
    std::unordered_map<std::string, SDL_Texture*> images_;  // nullptr: the file is missing
    Letterbox box_;
};

}  // namespace app
