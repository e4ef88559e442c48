/*
 * Keeps one byte per 32-pixel tile of an output and turns the marked ones into rectangles to
 * redraw. Reset has to size the grid first, since at size zero every box is clipped away and marks
 * nothing. Mark, Touches and Covers find their tiles through the same TileSpan, so they agree on
 * clipping. Rectangles leaves the marks in place; only Reset clears them.
 */
#include "app/render/DirtyRegion.h"

#include <algorithm>

namespace app {

void DirtyRegion::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounds up so that a partial tile at the edge gets a column: a width of 1080 gives 1111 / 32
    // = 34, the last one 24 pixels wide.
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    marked_ = 0;
}

bool DirtyRegion::TileSpan(const SDL_Rect& box, int& column0, int& row0, int& column1, int& row1) const {
    if (box.w <= 0 || box.h <= 0) return false;
    const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const int x1 = std::min(box.x + box.w, width_), y1 = std::min(box.y + box.h, height_);
    if (x0 >= x1 || y0 >= y1) return false;
    column0 = x0 / kTile;
    row0 = y0 / kTile;
    // x1 is one past the last pixel. A box from 0 to 32 ends in column 31 / 32 = 0; dividing x1
    // itself would take in a tile it doesn't touch.
    column1 = (x1 - 1) / kTile;
    row1 = (y1 - 1) / kTile;
    return true;
}

void DirtyRegion::Mark(const SDL_Rect& box) {
    int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
    if (!TileSpan(box, c0, r0, c1, r1)) return;
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column) {
            uint8_t& tile = tiles_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
            // Counts a tile only on its first mark, so overlapping boxes can't push share() above
            // 1.
            marked_ += tile == 0;
            tile = 1;
        }
}

int DirtyRegion::CountMarked(const SDL_Rect& box, int& tiles) const {
    int c0 = 0, r0 = 0, c1 = -1, r1 = -1, marked = 0;
    tiles = 0;
    if (!TileSpan(box, c0, r0, c1, r1)) return 0;
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column) {
            marked += tiles_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
            ++tiles;
        }
    return marked;
}

bool DirtyRegion::Touches(const SDL_Rect& box) const {
    int tiles = 0;
    return CountMarked(box, tiles) > 0;
}

// A box that touches no tile counts as covered, 0 being equal to 0, though Touches says false for
// it.
bool DirtyRegion::Covers(const SDL_Rect& box) const {
    int tiles = 0;
    return CountMarked(box, tiles) == tiles;
}

double DirtyRegion::share() const {
    return tiles_.empty() ? 0 : static_cast<double>(marked_) / static_cast<double>(tiles_.size());
}

// The result refers to a member that the next call refills.
const std::vector<SDL_Rect>& DirtyRegion::Rectangles() {
    rects_.clear();
    for (int row = 0; row < rows_; ++row) {
        const uint8_t* tiles = tiles_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
        for (int column = 0; column < columns_;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            int end = column;
            while (end < columns_ && tiles[end]) ++end;
            const int x = column * kTile, w = std::min(end * kTile, width_) - x;
            const int y = row * kTile, h = std::min(y + kTile, height_) - y;
            // A run under one of the same columns that reached the row above extends it.
            auto above = std::find_if(rects_.begin(), rects_.end(), [&](const SDL_Rect& r) { return r.x == x && r.w == w && r.y + r.h == y; });
            if (above != rects_.end()) above->h += h;
            else rects_.push_back({x, y, w, h});
            column = end;
        }
    }
    return rects_;
}

}  // namespace app
