// Procedural shapes (rounded rectangles and ellipses with an outline and a soft or crisp edge)
// rendered once on the CPU into textures and then only copied. SDL's software renderer blends every
// translucent triangle through a scratch surface of its own, which made the soft edges of triangle
// meshes far too slow for snapshots; a copy of a ready texture is cheap on every renderer. A turned
// shape is rendered turned, so it too is a plain copy: the software renderer turns a copy through
// two scratch surfaces on every draw.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/render/ScreenFit.h"
#include "engine/render/DrawList.h"

namespace app {

class ShapeCache {
public:
    explicit ShapeCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // Everything but a radial fill, which the caller tessellates instead.
    static bool CanDraw(const engine::DrawCommand& command) {
        return command.fillAmount >= 1 || command.fillMethod != engine::Sprite::FillMethod::Radial;
    }
    // Draws a RoundedRect or Circle command; false when it cannot (see CanDraw, or no texture).
    bool Draw(const engine::DrawCommand& command, const ScreenFit& box);
    // Lets go of shapes that have not been drawn for a while (a panel that popped in leaves a
    // trail of sizes behind it).
    void EndFrame();
    std::size_t size() const { return entries_.size(); }

    // How many shape images were rendered so far (a steady frame renders none).
    uint64_t renders() const { return renders_; }

    // Turned shapes rendered per frame at most; more (a burst of spinning things) are turned by
    // the renderer from their upright image until the next frame.
    static constexpr int kTurnedRendersPerFrame = 16;

private:
    struct Key {
        uint8_t ellipse;
        uint16_t width, height;  // half pixels
        uint16_t radius, outline, softness;  // quarter pixels
        uint32_t body, rim;  // RGBA
        int16_t angle;       // sixteenths of a degree, counter-clockwise
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // texture pixels
        int pad = 0;                // pixels around the shape for its soft edge
        uint64_t lastUsed = 0;
    };

    // The entry of `key`, rendered first if it is new; nullptr when it cannot be, or when it is new
    // and `mayRender` is false.
    Entry* Find(const Key& key, SDL_Color body, SDL_Color rim, bool mayRender = true);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::vector<uint32_t> pixels_;
    uint64_t frame_ = 0;
    uint64_t renders_ = 0;
    int turnedRendersThisFrame_ = 0;
};

}  // namespace app
