// The parts of an output that must be drawn again: a grid of square tiles, marked by the boxes of
// what changed and read back as a few rectangles, so a frame where two cards moved redraws two
// patches and not the screen.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace app {

class DirtyRegion {
public:
    // Output pixels per tile side: small enough that a card's patch is not much more than the
    // card, large enough that a frame has few rectangles to clip to.
    static constexpr int kTile = 32;

    // All clean, over an output this big.
    void Reset(int width, int height);
    // Marks every tile the box touches (clipped to the output).
    void Mark(const SDL_Rect& box);
    bool empty() const { return marked_ == 0; }
    // Whether some tile the box touches is marked, and whether all of them are.
    bool Touches(const SDL_Rect& box) const;
    bool Covers(const SDL_Rect& box) const;
    // Marked share of the output's tiles, 0 to 1.
    double share() const;
    // The marked tiles as disjoint rectangles: runs along each row, a run joined to the one below
    // it when both span the same columns. Clipped to the output.
    const std::vector<SDL_Rect>& Rectangles();

private:
    // The tiles a box touches, clipped to the output; false when it touches none.
    bool TileSpan(const SDL_Rect& box, int& column0, int& row0, int& column1, int& row1) const;
    int CountMarked(const SDL_Rect& box, int& tiles) const;

    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    int marked_ = 0;
    std::vector<uint8_t> tiles_;
    std::vector<SDL_Rect> rects_;
};

}  // namespace app
