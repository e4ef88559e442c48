/*
 * Folds the canvas groups from an object up to its root into one answer per property. ForEachGroup
 * climbs; each query's callback returns whether to go on.
 */
#include "engine/render/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Visits every enabled group on the object and its parents, nearest first; stops when `f` says so.
template <class F>
void ForEachGroup(const GameObject& object, F&& f) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* group = c->As<const CanvasGroup>();
            // A false from the callback ends the whole climb, not just this object's components.
            if (group && group->enabled() && !f(*group)) return;
        }
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Groups of 0.5 and 0.4 give 0.2.
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    bool result = true;
    // The assignment doubles as the return value, so the first false is kept and stops the walk.
    ForEachGroup(object, [&](const CanvasGroup& g) { return result = g.interactable; });
    return result;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return result = g.blocksRaycasts; });
    return result;
}

}  // namespace engine
