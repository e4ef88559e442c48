#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// FNV-1a over whole words: a few nanoseconds a command, and a changed field changes the result
// with all but certainty. Fields are fed one by one, as padding bytes hold anything.
class Signer {
public:
    void Add(uint64_t v) { h_ = (h_ ^ v) * 0x100000001b3ULL; }
    // memcpy, as the web toolchain's libc++ has no std::bit_cast.
    void Add(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Add(uint64_t{bits});
    }
    void Add(Vector2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(Color c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(std::string_view text) {
        for (char ch : text) h_ = (h_ ^ static_cast<uint8_t>(ch)) * 0x100000001b3ULL;
        Add(uint64_t{text.size()});
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ULL;
};

}  // namespace

DrawList::DrawList() {
    // Enough for a busy screen; a larger frame grows these once and keeps them.
    added_.reserve(512);
    entries_.reserve(512);
    sorted_.reserve(512);
    signatures_.reserve(512);
    text_.reserve(4096);
}

void DrawList::Begin(Vector2 screenSize, Color clearColor) {
    added_.clear();
    entries_.clear();
    sorted_.clear();
    signatures_.clear();
    text_.clear();
    hasLast_ = finished_;
    lastSignature_ = signature_;
    finished_ = false;
    screenSize_ = screenSize;
    clearColor_ = clearColor;
}

DrawCommand& DrawList::Add(DrawKey key) {
    entries_.push_back({key, static_cast<uint32_t>(added_.size())});
    return added_.emplace_back();
}

void DrawList::SetText(DrawCommand& command, std::string_view text) {
    command.textOffset = static_cast<uint32_t>(text_.size());
    command.textLength = static_cast<uint32_t>(text.size());
    text_.append(text);
}

void DrawList::DropLast() {
    if (added_.empty()) return;
    text_.resize(added_.back().textOffset);
    added_.pop_back();
    entries_.pop_back();
}

void DrawList::Finish() {
    // The sequence makes every key distinct, so the unstable sort (which needs no buffer) is stable.
    std::sort(entries_.begin(), entries_.end());
    for (const Entry& e : entries_) sorted_.push_back(added_[e.sequence]);

    // `sprite` is left out: it only says where a command came from, and no back-end draws it.
    Signer frame;
    frame.Add(screenSize_);
    frame.Add(clearColor_);
    for (const DrawCommand& c : sorted_) {
        Signer one;
        one.Add(uint64_t{static_cast<uint8_t>(c.primitive)} | uint64_t{static_cast<uint8_t>(c.fillMethod)} << 8 |
                uint64_t{static_cast<uint8_t>(c.align)} << 16 | uint64_t{c.flipX} << 24 | uint64_t{c.flipY} << 25);
        one.Add(c.center);
        one.Add(c.size);
        one.Add(c.rotation);
        one.Add(c.fillAmount);
        one.Add(c.color);
        one.Add(c.cornerRadius);
        one.Add(c.outlineColor);
        one.Add(c.outlineWidth);
        one.Add(c.softness);
        one.Add(c.fontSize);
        one.Add(TextOf(c));
        signatures_.push_back(one.value());
        frame.Add(one.value());
    }
    signature_ = frame.value();
    finished_ = true;
}

}  // namespace engine
