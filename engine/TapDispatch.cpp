#include "engine/TapDispatch.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

// Where a UI element draws: higher canvases on top, then later in the hierarchy on top.
struct UIOrder {
    int canvasOrder = 0;
    std::size_t index = 0;
    bool operator>(const UIOrder& o) const {
        return canvasOrder != o.canvasOrder ? canvasOrder > o.canvasOrder : index > o.index;
    }
};

struct ButtonHit {
    UIOrder order;
    Button* button;
};

struct ImageHit {
    UIOrder order;
    Image* image;
};

struct ColliderHit {
    int sortingOrder = 0;
    float z = 0;
    std::size_t index = 0;
    Collider2D* collider;
    // Drawn over `o`: the higher sorting order, then nearer the camera (smaller z), then later.
    bool Above(const ColliderHit& o) const {
        if (sortingOrder != o.sortingOrder) return sortingOrder > o.sortingOrder;
        if (z != o.z) return z < o.z;
        return index > o.index;
    }
};

// Everything under one tap point that could take it.
struct TapCandidates {
    std::vector<ButtonHit> buttons;
    std::vector<ImageHit> images;  // raycast targets: they swallow taps
    std::vector<ColliderHit> colliders;
};

bool IsBelow(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

// A canvas that is switched off draws nothing below it, so nothing below it can be tapped. UI
// outside any canvas sorts as if on a canvas of order 0.
bool CanvasOrder(const GameObject& object, int& order) {
    const Canvas* canvas = Canvas::Of(object);
    if (canvas && !canvas->isActiveAndEnabled()) return false;
    order = canvas ? canvas->sortingOrder : 0;
    return true;
}

enum class TapRole : uint8_t { kNone, kButton, kImage, kCollider };

// What a component is to a tap. The casts go through the classes' own keys, a few calls each,
// so a frame's presses ask every component again rather than keep an answer per class.
class TapRoles {
public:
    TapRole Of(const Component& component) {
        return component.As<Button>()       ? TapRole::kButton
               : component.As<Image>()      ? TapRole::kImage
               : component.As<Collider2D>() ? TapRole::kCollider
                                            : TapRole::kNone;
    }
};

void Consider(GameObject& object, std::size_t index, Vector2 screen, const Vector2* world, TapRoles& roles, TapCandidates& out) {
    const UIRect* rect = object.GetComponent<UIRect>();
    const bool onRect = rect && rect->Contains(screen);
    for (const auto& c : object.components()) {
        Component* component = c.get();
        if (!component->isActiveAndEnabled()) continue;
        int canvasOrder = 0;
        const TapRole role = roles.Of(*component);
        if (role == TapRole::kButton) {
            auto* button = static_cast<Button*>(component);
            if (onRect && button->IsInteractable() && CanvasGroup::EffectiveBlocksRaycasts(object) &&
                CanvasOrder(object, canvasOrder))
                out.buttons.push_back({{canvasOrder, index}, button});
        } else if (role == TapRole::kImage) {
            auto* image = static_cast<Image*>(component);
            if (onRect && image->raycastTarget && CanvasGroup::EffectiveBlocksRaycasts(object) &&
                CanvasOrder(object, canvasOrder))
                out.images.push_back({{canvasOrder, index}, image});
        } else if (role == TapRole::kCollider) {
            auto* collider = static_cast<Collider2D*>(component);
            if (world && collider->OverlapPoint(*world)) {
                const SpriteRenderer* renderer = object.GetComponent<SpriteRenderer>();
                out.colliders.push_back(
                    {renderer ? renderer->sortingOrder : 0, object.transform().position().z, index, collider});
            }
        }
    }
}

// Visits every active object of the loaded scenes depth first, parents before their children and
// siblings in order: the order they are drawn in.
void Collect(Engine& engine, Vector2 screen, const Vector2* world, TapRoles& roles, TapCandidates& out) {
    std::size_t index = 0;
    std::vector<GameObject*> stack;
    for (Scene* scene : engine.loadedScenes()) {
        for (const auto& root : scene->objects()) {
            if (root->transform().parent()) continue;
            stack.push_back(root.get());
            while (!stack.empty()) {
                GameObject* object = stack.back();
                stack.pop_back();
                if (!object->activeSelf() || object->destroyPending()) continue;
                Consider(*object, index++, screen, world, roles, out);
                const auto& children = object->transform().children();
                for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
            }
        }
    }
}

// What a press or a lift at one point reaches: the UI that covers it, else the topmost collider.
struct PointTarget {
    Button* button = nullptr;
    bool swallowed = false;  // an image drawn over every button there takes it
    Collider2D* collider = nullptr;
    bool onUi() const { return button || swallowed; }
};

PointTarget TargetAt(Engine& engine, Vector2 screen, TapRoles& roles) {
    const Camera* camera = Camera::main(engine);
    Vector2 world;
    if (camera) world = camera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
    TapCandidates found;
    Collect(engine, screen, camera ? &world : nullptr, roles, found);

    PointTarget target;
    // 1. The topmost button, unless an image drawn over it covers it. A button's own images (on
    //    it or below it: its background, its icon) belong to it.
    const ButtonHit* top = nullptr;
    for (const ButtonHit& hit : found.buttons)
        if (!hit.button->destroyPending() && (!top || hit.order > top->order)) top = &hit;
    for (const ImageHit& hit : found.images) {
        if (hit.image->destroyPending()) continue;
        if (!top || (hit.order > top->order && !IsBelow(hit.image->gameObject(), top->button->gameObject()))) {
            target.swallowed = true;
            return target;
        }
    }
    if (top) {
        target.button = top->button;
        return target;
    }
    // 2. The world below.
    const ColliderHit* hit = nullptr;
    for (const ColliderHit& c : found.colliders)
        if (!c.collider->destroyPending() && (!hit || c.Above(*hit))) hit = &c;
    if (hit) target.collider = hit->collider;
    return target;
}

void Tap(GameObject& target) {
    // Handlers may add or remove components: take the list first and re-check each before its call.
    std::vector<Ref<Component>> listeners;
    listeners.reserve(target.components().size());
    for (const auto& c : target.components()) listeners.emplace_back(c.get());
    for (const Ref<Component>& ref : listeners) {
        Component* c = ref.get();
        if (c) c->RunTapped();
    }
}

}  // namespace

void DispatchTaps(Engine& engine) {
    Input& input = engine.input();
    // Checked before anything else: a frame without presses must cost nothing.
    if (input.presses().empty()) return;
    if (!input.enabled) {
        input.pressedCollider = nullptr;
        return;
    }
    // Presses are few; each one sees the scene as the handlers of the ones before it left it.
    TapRoles roles;
    for (const Input::Press& press : input.presses()) {
        if (!input.enabled) {  // a handler switched input off
            input.pressedCollider = nullptr;
            return;
        }
        const PointTarget target = TargetAt(engine, press.screen, roles);
        if (press.down) {
            input.pressedCollider = target.collider;
            input.pressedAt = press.screen;
            if (target.button) target.button->onClick.Invoke();
            else if (target.collider) Tap(target.collider->gameObject());
            continue;
        }
        // A press dragged from one object's collider onto another's taps the second as it lifts, as
        // a second tap there would; lifted where it went down, over the first object, over UI or
        // over nothing it was just the first tap.
        Collider2D* from = input.pressedCollider.get();
        input.pressedCollider = nullptr;
        const Vector2 moved = press.screen - input.pressedAt;
        if (!from || !target.collider || target.onUi() || moved.x * moved.x + moved.y * moved.y < Input::kDragSlop * Input::kDragSlop) continue;
        if (&target.collider->gameObject() != &from->gameObject()) Tap(target.collider->gameObject());
    }
}

}  // namespace engine
