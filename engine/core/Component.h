// A behaviour attached to a scene object. The engine calls the hooks below at fixed moments of
// the frame (see Engine::Step for the order); the component itself keeps track of which of them
// are due, so the frame loop only asks it to run them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Clock;
class Collider;
class Engine;
class GameObject;
class ObjectHost;
class Transform;

// One address per component class that names itself (LETTERLOFT_COMPONENT_TYPE).
template <class T>
inline constexpr char kComponentTypeKey = 0;
template <class T>
concept OwnTypeKey = std::is_same_v<typename T::KeyedComponentType, T>;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    // The context as the object model sees it; what lower engine folders use instead of engine().
    ObjectHost& host() const;
    const Clock& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Awake has run, the object is active in the hierarchy and the component enabled.
    bool isActiveAndEnabled() const { return inEffect_; }
    // Destroy was asked for; the component goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    // Runs the routine's first step now; the routine then belongs to this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls `call` once, `seconds` of game time from now, under `name`, so that a designer's
    // delayed call can be asked about or cancelled by the method's name. It runs as one of this
    // component's routines: it never fires in the frame that asked for it, and it ends with the
    // object's deactivation or destruction (and with StopAllRoutines).
    void Invoke(std::string name, float seconds, std::function<void()> call);
    bool IsInvoking(std::string_view name) const;
    // Every pending call of that name, or all of them.
    void CancelInvoke(std::string_view name);
    void CancelInvoke();

    template <class T>
    T* GetComponent() const;

    // This component as a T, or nullptr: a cast through the classes' own keys where T names one
    // (LETTERLOFT_COMPONENT_TYPE, below), and dynamic_cast for the rest, which only a build with
    // RTTI has.
    template <class T>
    T* As() const {
        using Bare = std::remove_const_t<T>;
        auto* self = const_cast<Component*>(this);
        if constexpr (OwnTypeKey<Bare>) return static_cast<Bare*>(self->AsType(&kComponentTypeKey<Bare>));
        else return dynamic_cast<Bare*>(self);
    }
    // The class whose key is `key` that this component is, or nullptr. A class that others look
    // up by type declares LETTERLOFT_COMPONENT_TYPE(Class, Base), which answers for its own key
    // and asks its base for the rest: the page's module then needs no RTTI, whose type names,
    // type records and cast walks were about 5 KB of it gzipped.
    virtual void* AsType(const void* key) { return key == &kComponentTypeKey<Component> ? this : nullptr; }
    using KeyedComponentType = Component;

    // An opaque tag that a family of components sets at construction for the system that reads
    // them (the composer's render kinds); 0 for everything else.
    uint8_t kindTag() const { return kindTag_; }

    // --- the lifecycle, driven by the frame loop ---------------------------------------------
    // Refresh, RunStart and the two destroy steps are private (below): only the object model
    // and the engine's frame loop take them.
    void RunFixedUpdate() { if (inEffect_ && started_) FixedUpdate(); }
    void RunUpdate() { if (inEffect_ && started_) Update(); }
    void RunLateUpdate() { if (inEffect_ && started_) LateUpdate(); }
    // The per-frame hooks, as bits: most components leave them empty, and once an empty one has
    // run the frame loop stops calling it (see emptyHooks).
    enum FrameHook : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kFrameHooks = 7 };
    // The frame hooks this component's class leaves empty, as far as they have run.
    uint8_t emptyHooks() const { return emptyHooks_; }
    void RunApplicationPause(bool paused) { if (inEffect_) OnApplicationPause(paused); }
    void RunApplicationQuit() { if (inEffect_) OnApplicationQuit(); }
    void RunTapped() { if (inEffect_ && !destroyPending_) OnTapped(); }
    // A trigger collider of this object began, went on or ended touching `other` (physics step).
    void RunTriggerEnter(Collider& other) { if (inEffect_) OnTriggerEnter(other); }
    void RunTriggerStay(Collider& other) { if (inEffect_) OnTriggerStay(other); }
    void RunTriggerExit(Collider& other) { if (inEffect_) OnTriggerExit(other); }
    // Deferred destruction of this component alone (Engine::Destroy).
    void RequestDestroy();
    bool destroyed() const { return destroyed_; }

protected:
    // Out of line, as the pending-call list is only complete in the source.
    Component();
    explicit Component(uint8_t kindTag);

    // Created: once, when the object first becomes active after being built.
    virtual void Awake() {}
    // First active: once, before the first Update.
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A tap landed on this object's 2D collider.
    virtual void OnTapped() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The game is quitting: the last moment to write something down before the store is saved.
    virtual void OnApplicationQuit() {}
    // A trigger collider of this object and another collider: the first physics step they touch,
    // each step they still do, and the step they part (or the other one is disabled or destroyed).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

private:
    // The lifecycle steps only the object model and the engine's frame loop take.
    friend class GameObject;
    friend class Engine;

    // The per-frame hooks. The empty versions here note that they ran, which tells that the
    // class does not override them; they are private, so no override can call one of them and be
    // taken for empty.
    virtual void Update() { MarkEmpty(kUpdateHook); }
    virtual void LateUpdate() { MarkEmpty(kLateUpdateHook); }
    virtual void FixedUpdate() { MarkEmpty(kFixedUpdateHook); }
    void MarkEmpty(FrameHook hook);

    // Brings the hooks in line with the object's active state: Awake once (never while a build
    // is under way), OnEnable or OnDisable on a change, and the routines end when the object
    // went inactive. A component that becomes active for the first time is queued for Start.
    void Refresh();
    // Start, if it is still due (the component is in effect and has not started).
    void RunStart();
    // The two halves of the one destroy path: every component of a dying graph is disabled
    // before any of them hears OnDestroy.
    void DisableForDestroy();
    void FinishDestroy();

    void EndRoutines();

    struct PendingInvokes;
    GameObject* owner_ = nullptr;
    // Only components that use Invoke pay for the list.
    std::unique_ptr<PendingInvokes> invokes_;
    uint32_t routineEpoch_ = 0;  // bumped when the object deactivates: its routines end
    uint8_t kindTag_ = 0;
    uint8_t emptyHooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool inEffect_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

}  // namespace engine

// In the class body of a component class that GetComponent<Class> or As<Class> looks for.
#define LETTERLOFT_COMPONENT_TYPE(Class, Base)                                                        \
public:                                                                                              \
    using KeyedComponentType = Class;                                                                \
    void* AsType(const void* key) override {                                                         \
        return key == &::engine::kComponentTypeKey<Class> ? static_cast<Class*>(this) : Base::AsType(key); \
    }
