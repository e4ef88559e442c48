// Renders frames of a running game into an image with SDL's software renderer on a surface, so no
// display is needed, and writes them as PNG. It draws with the window's own code (SdlFrameRenderer).
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/render/FontLocator.h"
#include "app/render/SdlFrameRenderer.h"
#include "engine/Composer.h"
#include "engine/render/DrawList.h"

namespace engine {
class Engine;
}

namespace app {

class SnapshotRenderer {
public:
    SnapshotRenderer(int width, int height, FontFiles fonts, std::filesystem::path imageFolder = {});
    ~SnapshotRenderer();
    SnapshotRenderer(const SnapshotRenderer&) = delete;
    SnapshotRenderer& operator=(const SnapshotRenderer&) = delete;

    // False with `error` when SDL, its font library or a font will not start.
    bool Open(std::string& error);
    // Composes the engine's current frame and draws it; the surface stays this renderer's.
    SDL_Surface* Render(engine::Engine& engine);
    // Draws a list composed elsewhere.
    SDL_Surface* Render(const engine::DrawList& list);
    static bool SavePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);

    const engine::DrawList& drawList() const { return list_; }

private:
    int width_, height_;
    FontFiles fonts_;
    std::filesystem::path imageFolder_;
    bool ttfStarted_ = false;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlFrameRenderer> frame_;
    engine::Composer composer_;
    engine::DrawList list_;
};

}  // namespace app
