#include "game/toolkit/SafeAreaManager.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectHost.h"

namespace game {

SafeAreaManager::Anchors SafeAreaManager::SafeAreaAnchors(const engine::ScreenInfo& screen, float w, float h) {
    return {{screen.safeX / w, screen.safeY / h}, {(screen.safeX + screen.safeWidth) / w, (screen.safeY + screen.safeHeight) / h}};
}

void SafeAreaManager::Start() {
    // A screen canvas covers the whole screen, so its pixel rectangle is the screen's.
    const engine::ScreenInfo& screen = host().screen();
    const float w = screen.width, h = screen.height;
    if (!canvas || !(w > 0) || !(h > 0)) {
        engine::Log::Warning("SafeAreaManager on '" + gameObject().name() + "' has no canvas with a size; nothing is fitted");
        return;
    }
    const Anchors anchors = SafeAreaAnchors(screen, w, h);
    // Our rectangles have no anchors of their own: stretching one between anchors is placing it
    // over that span of the canvas, pivot and scale kept.
    const engine::Vector2 lo{anchors.min.x * w, anchors.min.y * h};
    const engine::Vector2 span{(anchors.max.x - anchors.min.x) * w, (anchors.max.y - anchors.min.y) * h};
    for (const auto& ref : safeAreaTransforms) {
        engine::UIRect* rect = ref.get();
        if (!rect) continue;
        engine::Transform& t = rect->transform();
        const engine::Vector3 scale = t.lossyScale();
        const float sx = std::fabs(scale.x) > 1e-6f ? std::fabs(scale.x) : 1;
        const float sy = std::fabs(scale.y) > 1e-6f ? std::fabs(scale.y) : 1;
        rect->size = {span.x / sx, span.y / sy};
        const engine::Vector3 at = t.position();
        t.SetPosition({lo.x + span.x * rect->pivot.x, lo.y + span.y * rect->pivot.y, at.z});
    }
}

}  // namespace game
