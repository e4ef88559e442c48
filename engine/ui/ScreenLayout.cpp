#include "engine/ui/ScreenLayout.h"

#include "engine/base/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectHost.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

bool HasKind(const GameObject& object, RenderKind kind) {
    for (const auto& c : object.components())
        if (static_cast<RenderKind>(c->kindTag()) == kind) return true;
    return false;
}

// A canvas inside another canvas moves with its outer one.
bool IsOuterCanvas(const GameObject& object) {
    if (!HasKind(object, RenderKind::Canvas)) return false;
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        if (HasKind(t->gameObject(), RenderKind::Canvas)) return false;
    return true;
}

// Left or bottom, centre, right or top, by where the element's middle lies in the reference frame.
float ThirdOf(float middle, float reference) {
    if (middle < reference / 3) return 0;
    if (middle > reference * 2 / 3) return 1;
    return 0.5f;
}

// How far an element keeping to `anchor` moves along one axis: the frame's low edge to the safe
// area's, its centre to the screen's, its high edge to the safe area's.
float ShiftAlong(float anchor, float screen, float reference, float safeLow, float safeHigh) {
    const float centre = (screen - reference) / 2, low = safeLow, high = safeHigh - reference;
    return anchor <= 0.5f ? low + (centre - low) * (anchor * 2) : centre + (high - centre) * ((anchor - 0.5f) * 2);
}

}  // namespace

void ScreenLayoutState::Apply(ObjectHost& host) {
    const ScreenInfo& screen = host.screen();
    const Vector2 reference{screen.referenceWidth, screen.referenceHeight};
    const Vector2 extra{screen.width - reference.x, screen.height - reference.y};

    // Where an element keeping to `anchor` stands, moved from its place in the frame.
    auto shiftFor = [&](Vector2 a) {
        return Vector2{ShiftAlong(a.x, screen.width, reference.x, screen.safeX, screen.safeX + screen.safeWidth),
                       ShiftAlong(a.y, screen.height, reference.y, screen.safeY, screen.safeY + screen.safeHeight)};
    };
    // An element straight below a canvas moves with its anchor; one further down moves with its
    // parent unless it sets an anchor of its own (a button at the end of a bar that spans the
    // screen keeps to the screen's corner), less what its parents moved already. `moved` is what
    // the element's parents moved in all; the element's own total comes back.
    auto layOut = [&](UIRect& rect, Transform& t, bool outermost, Vector2 moved) {
        if (!outermost && !rect.anchor) return moved;
        if (!rect.laidOut_) {
            // First seen: the element stands where its builder put it in the reference frame.
            const Vector3 p = t.position();
            const Vector2 middle{p.x + (0.5f - rect.pivot.x) * rect.size.x, p.y + (0.5f - rect.pivot.y) * rect.size.y};
            rect.resolvedAnchor_ = rect.anchor ? *rect.anchor : Vector2{ThirdOf(middle.x, reference.x), ThirdOf(middle.y, reference.y)};
            rect.laidOut_ = true;
        }
        const Vector2 total = shiftFor(rect.resolvedAnchor_);
        const Vector2 shift{total.x - moved.x, total.y - moved.y};
        if (shift.x != rect.layoutShift_.x || shift.y != rect.layoutShift_.y) {
            t.SetPosition(t.position() + Vector3{shift.x - rect.layoutShift_.x, shift.y - rect.layoutShift_.y, 0});
            rect.layoutShift_ = shift;
        }
        return total;
    };
    // Anything as large as the frame along an axis covers the screen that way. UI trees are
    // shallow, and walking them by recursion keeps a steady frame free of allocations.
    auto walk = [&](auto& self, GameObject& element, bool outermost, Vector2 moved) -> void {
        if (auto* rect = element.GetComponent<UIRect>()) {
            moved = layOut(*rect, element.transform(), outermost, moved);
            const Vector2 original = rect->size - rect->layoutGrowth_;
            const Vector2 growth{original.x >= reference.x - 0.5f ? extra.x : 0, original.y >= reference.y - 0.5f ? extra.y : 0};
            if (growth.x != rect->layoutGrowth_.x || growth.y != rect->layoutGrowth_.y) {
                rect->size = original + growth;
                rect->layoutGrowth_ = growth;
            }
        }
        for (Transform* child : element.transform().children()) self(self, child->gameObject(), false, moved);
    };

    for (Scene* scene : {&host.activeScene(), &host.persistentScene()}) {
        for (const auto& object : scene->objects()) {
            if (object->destroyPending() || !IsOuterCanvas(*object)) continue;
            for (Transform* child : object->transform().children()) walk(walk, child->gameObject(), true, {0, 0});
        }
    }
}

}  // namespace engine
