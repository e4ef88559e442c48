// Fits the screen canvases to a screen longer than the reference frame (see ScreenInfo). Each UI
// element straight below a screen canvas moves with the edge it keeps to (UIRect::anchor): top
// things to the top of the safe area, bottom things to its bottom, centred things to the screen's
// centre, where the world camera keeps the middle of the frame; an element further down that sets
// its own anchor keeps to that edge rather than moving with its parent. An element as large as the frame
// along an axis (a shade, a backdrop) grows to cover the whole screen that way. Moves and growth are
// applied to the transforms and sizes, so taps, flights and everything that reads a position see
// the element where it is drawn. The engine lays the canvases out after each scene load and when the
// front-end changes the screen; code that builds UI straight below a canvas later calls it itself.
#pragma once

namespace engine {

class ObjectHost;
class UIRect;

struct ScreenLayoutState {
    // Brings every screen canvas of the loaded scenes in line with the host's screen. Elements that
    // already match are left alone, so a steady frame changes nothing.
    static void Apply(ObjectHost& host);
};

// Shorthand for game code.
inline void LayOutScreenCanvases(ObjectHost& host) { ScreenLayoutState::Apply(host); }

}  // namespace engine
