/*
 * Keeps an object's components in line with its active state and carries out its destruction.
 * Attaching a component, switching the active flag and changing parent all lead to
 * Component::Refresh, though during a build Attach queues the component for Awake instead.
 * Destruction has two stages: RequestDestroy marks and queues, then DestroyNow runs the hooks and
 * leaves the objects dead until their scene drops them.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <deque>

#include "engine/base/Log.h"
#include "engine/core/ObjectHost.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(ObjectHost& host, Scene& scene, std::string name)
    : host_(host), scene_(&scene), name_(std::move(name)), transform_(*this) {
    AssertNoWalk();
}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return host_.context(); }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("layer " + std::to_string(layer) + " of " + name_ + " is outside 0..31; it stays " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

// The answer is cached per hierarchy version. The host starts at 1 and activeVersion_ at 0, so the
// first call computes; after that one bump makes every cached answer stale at once.
bool GameObject::activeInHierarchy() const {
    const uint64_t version = host_.hierarchyVersion();
    if (activeVersion_ != version) {
        const Transform* parent = transform_.parent();
        activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
        activeVersion_ = version;
    }
    return activeInHierarchy_;
}

bool GameObject::destroyPendingInChain() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (t->gameObject().destroyPending_) return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Must precede the refresh, or activeInHierarchy would still give the answer cached before the
    // switch.
    host_.HierarchyChanged();
    RefreshSubtree();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    // A new component counts as using every frame hook until NoteEmptyHooks recomputes the bits.
    liveHooks_ |= Component::kFrameHooks;
    if (host_.building())
        host_.QueueAwake(c);
    else
        c.Refresh();
}

void GameObject::NoteEmptyHooks() {
    uint8_t live = 0;
    // Rebuilt from all components, as a hook empty in one may be used by another: with two hooks,
    // empty masks 01 and 11 leave 10 live.
    for (const auto& c : components_) live |= static_cast<uint8_t>(~c->emptyHooks() & Component::kFrameHooks);
    liveHooks_ = live;
}

void GameObject::OnParentChanged() {
    Transform* parent = transform_.parent();
    if (parent && &parent->gameObject().scene() != scene_) parent->gameObject().scene().Adopt(*this);
    RefreshSubtree();
}

void GameObject::RefreshSubtree() {
    // Hooks may add components or objects, so the walk collects first and refreshes after.
    // One list per depth of nested refreshes, kept, so activating an object allocates nothing.
    static std::deque<std::vector<Ref<Component>>> lists;
    static std::size_t depth = 0;
    // Growing a deque at its end keeps references to its elements valid, so a nested refresh can
    // add a list while the outer one still uses its own.
    if (lists.size() <= depth) lists.emplace_back();
    std::vector<Ref<Component>>& components = lists[depth];
    components.clear();
    ForEachInSubtree([&](GameObject& o) {
        for (auto& c : o.components_) components.emplace_back(c.get());
    });
    ++depth;
    for (std::size_t i = 0; i < components.size(); ++i)
        if (Component* c = components[i].get()) c->Refresh();
    --depth;
}

void GameObject::RequestDestroy() {
    if (destroyPending_) return;
    destroyPending_ = true;
    host_.QueueDestroy(*this);
}

void GameObject::DestroyNow() {
    std::vector<GameObject*> subtree;
    ForEachInSubtree([&](GameObject& o) { subtree.push_back(&o); });
    for (GameObject* o : subtree) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) c->DisableForDestroy();
    }
    // A second pass, so that no OnDestroy runs before the whole subtree is disabled.
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) c->FinishDestroy();
        o->dead_ = true;
    }
    // Comes last, so the hooks above still find the object below its parent.
    transform_.DetachFromParent();
}

void GameObject::DropDestroyedComponents() {
    std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->destroyed(); });
}

}  // namespace engine
