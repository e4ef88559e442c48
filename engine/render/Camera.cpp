#include "engine/render/Camera.h"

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
    return orthographicSize > 0 ? screenSize().y / (2 * orthographicSize) : 0;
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
    if (ppu <= 0) return {eye.x, eye.y, eye.z + screen.z};
    return {(screen.x - size.x / 2) / ppu + eye.x, (screen.y - size.y / 2) / ppu + eye.y, eye.z + screen.z};
}

}  // namespace engine
