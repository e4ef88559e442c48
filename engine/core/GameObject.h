// A scene object: a name, a transform, components, and an active flag. Owned by its scene. It
// walks its own subtree and runs its own destruction; the engine only decides when.
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class ObjectHost;
class Scene;

class GameObject final : public Object {
public:
    GameObject(ObjectHost& host, Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // The physics layer, 0 to 31: raycasts and trigger volumes filter by a mask of these bits.
    int layer() const { return layer_; }
    // A value outside 0..31 would name no bit of a mask; it is refused with a warning.
    void SetLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    ObjectHost& host() const { return host_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // The component is created now; its Awake runs when the object is (or becomes) active and,
    // while a template or scene is being built, only once the whole build is done.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = c->template As<T>(); t && !c->destroyed()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool destroyPending() const { return destroyPending_; }
    // This object or one above it is waiting to be destroyed.
    bool destroyPendingInChain() const;

    // The one walk over an object and everything below it: the object first, then each child's
    // subtree in order. `f` must not reparent or create objects (debug builds assert it).
    template <class F>
    void ForEachInSubtree(F&& f);

    // --- the lifecycle, driven by the frame loop ---------------------------------------------
    // Every component below, brought in line with its object's active state.
    void RefreshSubtree();
    // Deferred destruction of this object and everything below it (Engine::Destroy).
    void RequestDestroy();
    // The one destroy path: every component below is disabled, then each hears OnDestroy, then
    // the graph leaves its parent. The objects stay in their scene, dead, until it drops them.
    void DestroyNow();
    // Destroyed hooks have run; the scene drops it at the end of the frame.
    bool dead() const { return dead_; }
    // Removes the components that were destroyed on their own.
    void DropDestroyedComponents();
    bool surviving() const { return surviving_; }
    void MarkSurviving() { surviving_ = true; }
    // The frame hooks (Component::FrameHook bits) that some component here may still do something
    // in; the frame loop passes the object by for the others. Components that go keep their bits.
    uint8_t liveHooks() const { return liveHooks_; }
    // A component found one of its frame hooks empty.
    void NoteEmptyHooks();

private:
    friend class Scene;
    friend class Transform;

#ifndef NDEBUG
    // The subtree walks under way, on any object: a walk iterates child lists that a reparenting
    // or a new object would change under it.
    static inline int walksUnderway_ = 0;
    struct WalkScope {
        WalkScope() { ++walksUnderway_; }
        ~WalkScope() { --walksUnderway_; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
    };
#endif
    static void AssertNoWalk() { assert(walksUnderway_ == 0 && "no reparenting or creation during a subtree walk"); }

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();

    ObjectHost& host_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint8_t liveHooks_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool surviving_ = false;  // marked to survive scene loads
    bool dead_ = false;       // destroyed hooks have run; the scene drops it at the end of the frame
    // activeInHierarchy as it stood at the host's hierarchy version activeVersion_ (0: never asked).
    mutable bool activeInHierarchy_ = true;
    mutable uint64_t activeVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class F>
void GameObject::ForEachInSubtree(F&& f) {
#ifndef NDEBUG
    const WalkScope walk;
#endif
    f(*this);
    for (Transform* child : transform_.children()) child->gameObject().ForEachInSubtree(f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (auto* t = c->template As<T>(); t && !c->destroyed()) out.push_back(t);
    for (Transform* child : transform_.children())
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
