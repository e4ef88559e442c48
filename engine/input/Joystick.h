// An on-screen stick: a background ring and a handle under a canvas, turning a finger's drag into a
// direction with each axis in [-1, 1]. Derived sticks decide where the ring sits and when a drag starts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/ui/UIRect.h"

namespace engine {

enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick : public Component {
public:
    // How far the handle travels, as a share of the background's half size.
    float handleRange = 1;
    // Input no longer than this (a share of the background's half size) counts as none.
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    // The ring sits directly below the joystick's object; the handle below the ring.
    Ref<UIRect> background;
    Ref<UIRect> handle;
    // The camera whose view a new drag must not start over a blocking collider in.
    Ref<Camera> mainCam;
    // Objects carrying one of these tags (tags are the engine's layers) block a new drag when the
    // pointer ray meets their collider.
    std::vector<std::string> ignoreLayers;

    Vector2 input() const { return input_; }
    // The input with snapping applied to the axes whose flag is set.
    float Horizontal() const { return snapX ? SnapFloat(input_.x, AxisOptions::Horizontal) : input_.x; }
    float Vertical() const { return snapY ? SnapFloat(input_.y, AxisOptions::Vertical) : input_.y; }
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }

    // Negative designer values mean the same as their size.
    void SetHandleRange(float value);
    void SetDeadZone(float value);

    // -1, 0 or 1. With both axes in use an axis snaps to 0 while the stick points within 22.5
    // degrees of the other axis, so diagonals survive; with one axis only its sign is kept.
    float SnapFloat(float value, AxisOptions snapAxis) const;
    // A screen point (reference pixels) as a local position below the joystick's own object.
    Vector2 ScreenPointToAnchoredPosition(Vector2 screen) const;
    // Hides the background, drops the input and centres the handle.
    void Reset();

    Canvas* canvas() const { return canvas_.get(); }
    // How much the canvas scales its UI; 1 without a canvas.
    float CanvasScaleFactor() const;

protected:
    // Its own set-up: absolute handle range and dead zone, the canvas, a centred handle.
    void Start() override;
    // A drag starts on a pointer down inside the joystick's rectangle and follows it until release.
    void Update() override;
    // A drag cut short by deactivation must not resume when the object comes back.
    void OnDisable() override;

    // The pointer's offset from where the drag is measured (screen pixels) becomes the input: scaled
    // by the ring's half size, kept to the axes the options allow, dead zone applied; the handle follows.
    void ApplyInput(Vector2 offset);
    void CentreHandle();
    void SetBackgroundVisible(bool visible);
    // The pointer ray from `mainCam` meets a collider tagged with one of `ignoreLayers`, within 100 units.
    bool RaycastBlocked(Vector2 screen) const;
    // The point lies on a UI element that takes taps (a button or raycast-target image) outside this joystick.
    bool PointerOverUI(Vector2 screen) const;

    Vector2 input_{};

private:
    void Drag(Vector2 pointer);
    bool HitsOwnRect(Vector2 screen) const;

    Ref<Canvas> canvas_;
    bool dragging_ = false;
};

}  // namespace engine
