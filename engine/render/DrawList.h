// One frame as a flat list of a few primitives in screen pixels of the reference resolution (origin
// bottom left), in the order they are drawn. The Composer builds it; front-ends only rasterise it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class DrawPrimitive : uint8_t {
    RoundedRect,  // corner radius 0 is a plain rectangle
    Circle,       // fills its box: an ellipse when the box is not square
    Sprite,       // an image sprite: `text` holds its file name, `sprite` the description
    Text,         // a run of text (UTF-8) aligned in its box, vertically centred
    Glyph,        // a colour emoji (UTF-8 sequence) centred in its box, `fontSize` high
};

enum class TextAlign : uint8_t { Left, Center, Right };

struct DrawCommand {
    DrawPrimitive primitive = DrawPrimitive::RoundedRect;
    Sprite::FillMethod fillMethod = Sprite::FillMethod::Horizontal;
    TextAlign align = TextAlign::Center;
    bool flipX = false, flipY = false;  // mirrored by a negative scale (only images look different)
    Vector2 center{};                   // pixels
    Vector2 size{};                     // the box before rotation, scale applied; text: the box it is aligned in
    float rotation = 0;                 // degrees counter-clockwise about the centre
    float fillAmount = 1;               // share drawn, cut as `fillMethod` says
    Color color{};                      // final colour: canvas-group alpha is multiplied in
    float cornerRadius = 0;             // pixels
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;  // pixels, inside the edge
    float softness = 0;      // pixels over which the edge fades out (soft shadows); 0 is a crisp edge
    float fontSize = 0;      // pixels: the text's or the glyph's height
    uint32_t textOffset = 0, textLength = 0;
    const Sprite* sprite = nullptr;  // the description it came from, when it came from a sprite
};

// Where a command sorts: the world (layer 0) below the screen-space UI (layer 1); then the sorting
// order (a renderer's, or its canvas's); then farther first (world z); then the order of emission.
struct DrawKey {
    int layer = 0;
    int order = 0;
    float depth = 0;
};

class DrawList {
public:
    DrawList();

    // --- front-end side ----------------------------------------------------------------------------
    const std::vector<DrawCommand>& commands() const { return sorted_; }
    std::string_view TextOf(const DrawCommand& command) const {
        return std::string_view(text_).substr(command.textOffset, command.textLength);
    }
    Vector2 screenSize() const { return screenSize_; }
    Color clearColor() const { return clearColor_; }
    // A fingerprint of each command (its text included), in draw order, and of the whole frame
    // (screen, clear colour and every command). Made in Finish, while the list is built anyway.
    const std::vector<uint64_t>& commandSignatures() const { return signatures_; }
    uint64_t signature() const { return signature_; }
    // This frame draws what the frame before it drew: a front-end whose target still holds that
    // frame has nothing to draw or present. False for a list's first frame.
    bool unchanged() const { return hasLast_ && signature_ == lastSignature_; }

    // --- composer side -----------------------------------------------------------------------------
    // Starts a new frame; the storage of the last one is kept, so a steady frame allocates nothing.
    void Begin(Vector2 screenSize, Color clearColor);
    void SetClearColor(Color color) { clearColor_ = color; }
    // A new command; the reference is valid until the next Add.
    DrawCommand& Add(DrawKey key);
    // Copies the text into the list's own store and points the command at it.
    void SetText(DrawCommand& command, std::string_view text);
    // Takes back the command added last (and its text).
    void DropLast();
    // Sorts what was added into draw order and signs it.
    void Finish();

private:
    struct Entry {
        DrawKey key;
        uint32_t sequence;
        bool operator<(const Entry& o) const {
            if (key.layer != o.key.layer) return key.layer < o.key.layer;
            if (key.order != o.key.order) return key.order < o.key.order;
            if (key.depth != o.key.depth) return key.depth > o.key.depth;
            return sequence < o.sequence;
        }
    };

    std::vector<DrawCommand> added_;
    std::vector<Entry> entries_;
    std::vector<DrawCommand> sorted_;
    std::string text_;
    std::vector<uint64_t> signatures_;
    uint64_t signature_ = 0, lastSignature_ = 0;
    bool finished_ = false, hasLast_ = false;
    Vector2 screenSize_{1080, 1920};
    Color clearColor_{0, 0, 0, 1};
};

}  // namespace engine
