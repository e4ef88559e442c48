// The icon built into the program decodes to the picture the window is given.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/WindowIcon.h"

namespace {

TEST(WindowIconTest, TheBuiltInIconDecodesToA128PixelSquareWithItsTransparentCorners) {
    const app::SurfacePtr icon = app::DecodeWindowIcon();
    ASSERT_TRUE(icon) << SDL_GetError();
    EXPECT_EQ(icon->w, 128);
    EXPECT_EQ(icon->h, 128);
    ASSERT_TRUE(SDL_ISPIXELFORMAT_ALPHA(icon->format->format));
    // The rounded back leaves the corner clear and fills the middle.
    auto alphaAt = [&](int x, int y) {
        SDL_LockSurface(icon.get());
        const auto* row = static_cast<const Uint8*>(icon->pixels) + y * icon->pitch;
        Uint32 pixel = 0;
        SDL_memcpy(&pixel, row + x * icon->format->BytesPerPixel, icon->format->BytesPerPixel);
        SDL_UnlockSurface(icon.get());
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, icon->format, &r, &g, &b, &a);
        return a;
    };
    EXPECT_EQ(alphaAt(0, 0), 0);
    EXPECT_EQ(alphaAt(64, 64), 255);
}

}  // namespace
