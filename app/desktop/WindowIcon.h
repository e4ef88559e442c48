// The window's icon: the 128-pixel PNG of packaging/icons, built into the program so the window has
// its icon wherever the program runs from.
#pragma once

#include <SDL.h>

#include <memory>

namespace app {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The icon decoded, or nothing (with SDL's error set) if the built-in PNG does not decode.
SurfacePtr DecodeWindowIcon();
// Gives `window` the icon; a window without one still plays, so a failure is only logged.
void SetWindowIcon(SDL_Window* window);

}  // namespace app
