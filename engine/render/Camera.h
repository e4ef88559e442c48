// An orthographic camera looking down -z at the 2D world. Its view is centred on its position;
// `orthographicSize` is half the height of the reference frame in world units. A screen longer than
// the frame in one direction shows more world that way (a 20:9 phone sees above and below the
// frame, a tablet beside it), at the scale the frame is shown at.
#pragma once

#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/render/RenderKind.h"

namespace engine {

// The extra textures a camera renders for effects to sample. Bit flags: a component that needs
// one adds its bit and keeps the others.
enum class DepthTextureMode : uint8_t {
    None = 0,
    Depth = 1,
    DepthNormals = 2,
    MotionVectors = 4,
};
constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr DepthTextureMode operator&(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr DepthTextureMode& operator|=(DepthTextureMode& a, DepthTextureMode b) { return a = a | b; }
constexpr bool HasFlag(DepthTextureMode mode, DepthTextureMode flag) { return (mode & flag) == flag; }

class Camera : public RenderComponent<RenderKind::Camera> {
public:
    LETTERLOFT_COMPONENT_TYPE(Camera, RenderComponent<RenderKind::Camera>)
    float orthographicSize = 5;
    Color backgroundColor{0, 0, 0, 1};
    // Nothing draws these yet (the 2D renderer needs none); kept for effects and for what asks.
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    // The first active, enabled camera tagged "MainCamera", else the first active, enabled one.
    static Camera* main(ObjectHost& host);

    // World to reference-resolution pixels (origin bottom left); z is the depth in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The inverse: screen.z is the depth, so the result's z is the camera's z plus it.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;

private:
    Vector2 screenSize() const;
};

}  // namespace engine
