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

    // With this on (the window does), a shape whose image is new this frame, while its kind (shape,
    // colours, proportions) was drawn the frame before, is drawn from that kind's last image,
    // scaled and turned by the renderer; asked for two frames running, it is rendered. A shape that
    // changes size or turn every frame (a card being dealt or waving, a panel popping in, confetti)
    // then costs a copy a frame instead of a render. A shape that turns at its own size is drawn
    // from its image at the nearest of fine steps of turn, each rendered once, so a spinning card
    // costs a plain copy a frame. Snapshots leave it off and are always exact.
    void SetQuickWhileMoving(bool on) { quick_ = on; }
    // Draws so far that stood in for a shape's own image: quick ones, and turns over the budget.
    uint64_t standIns() const { return standIns_; }

    // How many shape images were rendered so far (a steady frame renders none).
    uint64_t renders() const { return renders_; }

    // Turned shapes rendered per frame at most; more (a burst of spinning things) are turned by
    // the renderer from their upright image until the next frame. Only a rounded rectangle's edge
    // is worked out pixel by pixel and its flat middle filled, so a frame affords a few dozen.
    static constexpr int kTurnedRendersPerFrame = 48;
    // Rows per band of a turned image's copy, which skips the clear ends of each band.
    static constexpr int kBandRows = 16;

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
    // A shape apart from its size, turn and opacity: its outline, softness and corners in 64ths of
    // its shorter side, as the composer scales them with it; its colours without their alpha, and
    // the rim's opacity in 32nds of the body's (a fading group fades both alike).
    struct KindKey {
        uint8_t ellipse, radius, outline, softness, rimShare;
        uint32_t body, rim;  // RGB
        bool operator==(const KindKey&) const = default;
    };
    struct KindKeyHash {
        std::size_t operator()(const KindKey& k) const;
    };
    struct Kind {
        Key image;  // the image of this kind drawn last, which stands in for the others
        uint64_t lastDrawn = 0;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // texture pixels
        int pad = 0;                // pixels around the shape for its soft edge
        std::vector<SDL_Rect> bands;  // a turned image: its rows in bands, each cut to the shape
        uint64_t lastUsed = 0;
    };

    // The entry of `key`, rendered first if it is new; nullptr when it cannot be, or when it is new
    // and `mayRender` is false.
    Entry* Find(const Key& key, SDL_Color body, SDL_Color rim, bool mayRender = true);
    // Draws `key`'s shape from its kind's last image if the quick rule allows (see
    // SetQuickWhileMoving); false when it does not.
    bool StandIn(const Key& key, const KindKey& kind, engine::Vector2 centre, float width, float height, SDL_Color body,
                 SDL_Color rim);
    // Draws a large upright rounded rectangle's image scaled into `dst` as its flat middle filled in
    // the body's colour and its rim in eight scaled pieces; false when the image is not such.
    bool DrawSliced(const Key& from, const Entry& entry, const SDL_FRect& dst, float fx, float fy, SDL_Color body);
    // The key's turn for a shape turned `degrees`, in the image's own sixteenths of a degree.
    static int16_t Turn(const Key& key, float degrees);
    // Draws a turning shape from its image at the nearest step of turn, if the quick rule allows
    // (see SetQuickWhileMoving); false when it does not.
    bool DrawStepped(const Key& exact, const KindKey& kind, engine::Vector2 centre, SDL_Color body, SDL_Color rim);
    // Draws an image at its own size on whole pixels, and notes it as its kind's.
    void Copy(const Key& key, const KindKey& kind, const Entry& entry, engine::Vector2 centre);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::vector<uint32_t> pixels_;
    uint64_t frame_ = 0;
    uint64_t renders_ = 0;
    int turnedRendersThisFrame_ = 0;
    bool quick_ = false;
    uint64_t standIns_ = 0;
    std::unordered_map<KindKey, Kind, KindKeyHash> kinds_;
    std::vector<Key> stoodIn_, stoodInLastFrame_;
};

}  // namespace app
