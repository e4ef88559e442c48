// Sends this frame's taps to their targets: UI buttons first, then the topmost enabled 2D collider.
#pragma once

namespace engine {
class Engine;
void DispatchTaps(Engine& engine);
}  // namespace engine
