#include "app/desktop/WindowIcon.h"

#include <SDL_image.h>

#include <cstddef>
#include <string>

#include "engine/base/Log.h"

namespace app {

// Written by the build from packaging/icons/128/letterloft.png (app/CMakeLists.txt).
extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

SurfacePtr DecodeWindowIcon() {
    SDL_RWops* bytes = SDL_RWFromConstMem(kWindowIconPng, static_cast<int>(kWindowIconPngSize));
    return SurfacePtr(bytes ? IMG_Load_RW(bytes, /*freesrc=*/1) : nullptr);
}

void SetWindowIcon(SDL_Window* window) {
    const SurfacePtr icon = DecodeWindowIcon();
    if (!icon) {
        engine::Log::Warning(std::string("the window's icon does not decode (") + IMG_GetError() + ")");
        return;
    }
    SDL_SetWindowIcon(window, icon.get());  // SDL keeps its own copy of the pixels
}

}  // namespace app
