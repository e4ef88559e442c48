// Rasterises a DrawList with an SDL_Renderer: shapes from the shape cache (triangles for radial
// fills), text and emoji from the glyph cache, image sprites from the asset folder. The window and
// the PNG snapshots both draw with it: snapshots each frame whole, the window only what changed.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/DirtyRegion.h"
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
    // Draws the frame by redrawing only the patches where it differs from the frame drawn last,
    // and leaves the whole frame on the renderer's output, ready to present. Where the output does
    // not keep its pixels from one present to the next (a GPU renderer's), the frame is kept in a
    // texture of this renderer's and copied out.
    void DrawChanges(const engine::DrawList& list);
    // The next DrawChanges draws everything: the output was drawn over, lost or exposed.
    void Invalidate() { lastValid_ = false; }
    // Share of the output the last DrawChanges drew, 0 to 1.
    double lastDrawnShare() const { return drawnShare_; }
    // Moving shapes and text drawn quickly (see ShapeCache and GlyphCache); the window's choice.
    void SetQuickWhileMoving(bool on) {
        shapeImages_.SetQuickWhileMoving(on);
        glyphs_.SetQuickWhileMoving(on);
    }
    // The last frame drew some shape or glyph from a stand-in image rather than its own (moving
    // quickly, or over a frame's budget of new turned images).
    bool drewStandIns() const { return standIns_; }
    // Nothing drawn last is waiting to be drawn exactly: when this is false, the next frame must
    // be drawn (DrawChanges) even if its list is unchanged.
    bool settled() const { return lastValid_ && redrawNext_.empty(); }
    // How the last frame's screen sat in the output (pointer mapping uses it).
    const ScreenFit& fit() const { return box_; }
    const ShapeCache& shapeCache() const { return shapeImages_; }

private:
    // What a drawn command was and the output pixels it may have touched.
    struct Drawn {
        uint64_t signature;
        SDL_Rect box;
        // Drawn whole or not at all: the renderer scales or turns it, and a clipped copy of that
        // samples its source a little differently from a whole one.
        bool whole;
    };

    void DrawWhole(const engine::DrawList& list, int width, int height);
    void DrawOne(const engine::DrawList& list, const engine::DrawCommand& command);
    // Every pixel the command may touch, in output pixels, edges and shadows included.
    Drawn Measure(const engine::DrawList& list, const engine::DrawCommand& command, uint64_t signature);
    // Keeps what the frame drew, for the next DrawChanges to compare with.
    void Remember(const engine::DrawList& list, int width, int height);
    void EndFrame();
    uint64_t StandInCount() const { return shapeImages_.standIns() + glyphs_.standIns(); }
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

    // The frame drawn last, as DrawChanges compares with it.
    std::vector<Drawn> last_, current_;
    std::vector<std::pair<uint64_t, uint32_t>> lastBySignature_;  // signature, index into last_
    std::vector<uint8_t> matched_;
    engine::Color lastClear_{};
    int lastWidth_ = 0, lastHeight_ = 0;
    bool lastValid_ = false;
    DirtyRegion dirty_;
    double drawnShare_ = 1;
    bool standIns_ = false;
    uint64_t standInsBefore_ = 0;        // StandInCount at the frame's start
    std::vector<SDL_Rect> redrawNext_;   // what was drawn from stand-ins in patches
    bool keepsPixels_ = false;          // the output holds its pixels across presents (software renderers)
    SDL_Texture* kept_ = nullptr;       // the frame, where the output does not keep it
};

}  // namespace app
