/*
 * Draws frames into a memory surface with SDL's software renderer, without a window, and saves
 * surfaces as PNG. Open must succeed before Render, which uses the frame renderer unchecked. An
 * engine is first composed into a draw list, which then takes the same path as a list passed in
 * directly.
 */
#include "app/render/SnapshotRenderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/Engine.h"

namespace app {

SnapshotRenderer::SnapshotRenderer(int width, int height, FontFiles fonts, std::filesystem::path imageFolder)
    : width_(width), height_(height), fonts_(std::move(fonts)), imageFolder_(std::move(imageFolder)) {}

SnapshotRenderer::~SnapshotRenderer() {
    frame_.reset();  // its textures belong to the renderer
    // The renderer draws into the surface, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ttfStarted_) TTF_Quit();
}

bool SnapshotRenderer::Open(std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    ttfStarted_ = true;
    // An opaque target: SDL blends onto surfaces without alpha on its fast paths, several times faster.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Also catches a failed surface, which leaves the renderer null.
    if (!renderer_) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return false;
    }
    frame_ = std::make_unique<SdlFrameRenderer>(renderer_, fonts_, imageFolder_);
    return frame_->Open(error);
}

SDL_Surface* SnapshotRenderer::Render(engine::Engine& engine) {
    composer_.Compose(engine, list_);
    return Render(list_);
}

SDL_Surface* SnapshotRenderer::Render(const engine::DrawList& list) {
    frame_->Draw(list);
    // Flushes SDL's queued drawing, so the pixels are in the surface before it is returned.
    SDL_RenderPresent(renderer_);
    // Still owned here: the next Render draws over it and the destructor frees it.
    return surface_;
}

bool SnapshotRenderer::SavePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // The error code is dropped; if the folder is missing, the save below fails and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(surface, file.string().c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace app
