#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

DrawList::DrawList() {
    // Enough for a busy screen; a larger frame grows these once and keeps them.
    added_.reserve(512);
    entries_.reserve(512);
    sorted_.reserve(512);
    text_.reserve(4096);
}

void DrawList::Begin(Vector2 screenSize, Color clearColor) {
    added_.clear();
    entries_.clear();
    sorted_.clear();
    text_.clear();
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
}

}  // namespace engine
