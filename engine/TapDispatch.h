// Sends this frame's taps to their targets: UI buttons first, then the topmost enabled 2D collider.
// A press that went down on one collider and lifts over another taps that one too, so dragging
// from a card to a card works as tapping both.
#pragma once

namespace engine {
class Engine;
void DispatchTaps(Engine& engine);
}  // namespace engine
