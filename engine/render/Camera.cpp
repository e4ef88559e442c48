/*
 * Picks the camera to view through and converts points between world and screen. Both conversions
 * share the scale from pixelsPerUnit and place the camera's position at the screen centre, so one
 * undoes the other while that scale is positive. Depth is only shifted by the camera's z, never
 * scaled.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/base/Platform.h"
#include "engine/core/ObjectHost.h"
#include "engine/core/Scene.h"

namespace engine {

Camera* Camera::main(ObjectHost& host) {
    Camera* fallback = nullptr;
    for (Scene* scene : host.loadedScenes()) {
        for (const auto& object : scene->objects()) {
            if (object->destroyPending() || !object->activeInHierarchy()) continue;
            auto* camera = object->GetComponent<Camera>();
            if (!camera || !camera->isActiveAndEnabled()) continue;
            if (object->tag() == "MainCamera") return camera;
            // Remembers the first untagged match while the search goes on for a tagged one; null
            // if neither turns up.
            if (!fallback) fallback = camera;
        }
    }
    return fallback;
}

Vector2 Camera::screenSize() const {
    const ScreenInfo& screen = host().screen();
    return {screen.width, screen.height};
}

float Camera::pixelsPerUnit() const {
    if (orthographicSize <= 0) return 0;
    // The reference frame fits the screen: along one side exactly, with room to spare along the other.
    const ScreenInfo& screen = host().screen();
    // The smaller ratio keeps the whole frame visible. A 1080x1920 reference on a 1080x2400 screen
    // gives min(1, 1.25) = 1, and orthographicSize 5 then yields 1920 / 10 = 192 pixels per unit.
    const float fit = std::min(screen.width / screen.referenceWidth, screen.height / screen.referenceHeight);
    return fit * screen.referenceHeight / (2 * orthographicSize);
}

// The camera's rotation is not applied: the game's cameras never turn.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = transform().position();
    const Vector2 size = screenSize();
    const float ppu = pixelsPerUnit();
    return {(world.x - eye.x) * ppu + size.x / 2, (world.y - eye.y) * ppu + size.y / 2, world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 eye = transform().position();
    const Vector2 size = screenSize();
    const float ppu = pixelsPerUnit();
    // A zero scale cannot be divided by, so every screen point lands on the camera's own x and y.
    if (ppu <= 0) return {eye.x, eye.y, eye.z + screen.z};
    return {(screen.x - size.x / 2) / ppu + eye.x, (screen.y - size.y / 2) / ppu + eye.y, eye.z + screen.z};
}

}  // namespace engine
