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
#include "app/render/ScreenFit.h"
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

    // Draws the whole frame onto the renderer's target: the clear colour edge to edge, then every command.
    void Draw(const engine::DrawList& list);
    // How the last frame's screen sat in the output (pointer mapping uses it).
    const ScreenFit& fit() const { return box_; }
    const ShapeCache& shapeCache() const { return shapeImages_; }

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
    ScreenFit box_;
};

}  // namespace app
