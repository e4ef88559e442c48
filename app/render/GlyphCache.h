// Draws text runs and colour emoji with SDL2_ttf. Each glyph is rendered once per size bucket into
// a white texture and tinted when drawn; sizes in between are drawn scaled from the nearest bucket,
// so a panel popping in does not render a new font size every frame. Turned text at a bucket's
// own size comes from glyph images rendered turned and tinted, which are plain copies: the
// software renderer turns a copy through two scratch surfaces on every draw.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/render/FontLocator.h"
#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"

namespace app {

class GlyphCache {
public:
    // TTF_Init must have been called; the textures belong to `renderer`.
    GlyphCache(SDL_Renderer* renderer, FontFiles fonts);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Opens both fonts; false with `error` naming the file that would not open.
    bool Open(std::string& error);

    // Positions are output pixels (y down); `pixelSize` is the font's size there. The run is aligned
    // in a box `boxWidth` wide around `center` and turned `rotation` degrees counter-clockwise.
    void DrawText(std::string_view utf8, float pixelSize, engine::Vector2 center, float boxWidth, engine::TextAlign align,
                  float rotation, SDL_Color color);
    // The widest line and the height of all lines of a run as DrawText lays it out, output pixels.
    engine::Vector2 TextExtent(std::string_view utf8, float pixelSize);
    // A colour emoji sequence `pixelHeight` high, centred, keeping its own colours.
    void DrawGlyph(std::string_view utf8, float pixelHeight, engine::Vector2 center, float rotation, Uint8 alpha);

    // Whether the emoji font has every character of the sequence that shows (presentation selectors
    // and joiners do not): without one, DrawGlyph draws nothing. Needs only Open, no renderer.
    bool HasEmoji(std::string_view utf8) const;

    // Lets go of turned glyphs that have not been drawn for a while.
    void EndFrame();
    // With this on (the window does), a turned glyph whose image is new this frame is drawn from
    // its image at the nearest of fine steps of turn, and its own turned image is rendered only
    // once it is asked for two frames running. Both are sampled from the glyph's cached ink.
    void SetQuickWhileMoving(bool on) { quick_ = on; }
    // Glyphs so far turned by the renderer in place of their own turned images (quick ones, and
    // those over a frame's budget).
    uint64_t standIns() const { return standIns_; }

    // The size bucket a pixel size is rendered at.
    static int Bucket(float pixelSize);
    std::size_t glyphCount() const;

    // Turned glyph images rendered per frame at most; the rest are turned by the renderer until the
    // next frame.
    static constexpr int kTurnedRendersPerFrame = 48;
    // Turned glyph images kept at most, beyond those drawn in the last frame.
    static constexpr std::size_t kMaxTurned = 512;

private:
    struct Glyph {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int left = 0;     // where the texture starts from the pen position
        int advance = 0;
        bool colour = false;  // an emoji standing in for a letter the text font lacks
    };
    // The ink of a glyph's upright image with a clear border one pixel wide, which turned images
    // sample; `shift` is from the image's centre to the ink's.
    struct Coverage {
        std::vector<uint8_t> alpha;
        int width = 0, height = 0;  // without the border; 0 when there is no ink
        engine::Vector2 shift{};
        bool made = false;
    };
    struct Face {
        TTF_Font* font = nullptr;
        int lineSkip = 0, height = 0;
        std::unordered_map<uint32_t, Glyph> glyphs;
        std::unordered_map<uint32_t, Coverage> coverage;
    };
    struct Emoji {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    struct TurnedKey {
        int bucket;
        uint32_t codepoint;
        int32_t angle;  // sixteenths of a degree, counter-clockwise
        uint32_t rgb;
        bool operator==(const TurnedKey&) const = default;
    };
    struct TurnedKeyHash {
        std::size_t operator()(const TurnedKey& k) const;
    };
    struct Turned {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        engine::Vector2 shift{};  // from the upright image's centre to the centre this one turns about
        uint64_t lastUsed = 0;
    };

    Face* FaceFor(int bucket);
    const Glyph& GlyphFor(Face& face, uint32_t codepoint);
    const Emoji& EmojiFor(std::string_view utf8, int height);
    // The glyph turned and tinted; nullptr when it cannot be made, or when it is new and this
    // frame's budget is spent.
    const Turned* TurnedFor(Face& face, int bucket, uint32_t codepoint, float rotation, SDL_Color color);
    // Renders the turned image of `key`, within this frame's budget.
    const Turned* Render(Face& face, const TurnedKey& key);
    const Coverage& CoverageFor(Face& face, uint32_t codepoint);
    // The emoji font's own rendering of a sequence, which every size is scaled from.
    SDL_Surface* StrikeFor(std::string_view utf8);
    SDL_Texture* Upload(SDL_Surface* surface);
    float LineWidth(Face& face, std::string_view line, float k);

    SDL_Renderer* renderer_;
    FontFiles fonts_;
    TTF_Font* emojiFont_ = nullptr;
    std::map<int, Face> faces_;
    std::unordered_map<std::string, Emoji> emoji_;  // by sequence and height
    std::unordered_map<std::string, SDL_Surface*> strikes_;
    std::unordered_map<TurnedKey, Turned, TurnedKeyHash> turned_;
    uint64_t frame_ = 0;
    int turnedRendersThisFrame_ = 0;
    uint64_t standIns_ = 0;
    bool quick_ = false;
    std::vector<TurnedKey> stoodIn_, stoodInLastFrame_;
    std::string key_;  // scratch for emoji lookups
};

}  // namespace app
