// A behaviour attached to a scene object. The engine calls the hooks below at fixed moments of
// the frame (see Engine::Step for the order).
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Clock;
class Engine;
class GameObject;
class Transform;
void DispatchTaps(Engine& engine);

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const Clock& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Awake has run, the object is active in the hierarchy and the component enabled.
    bool isActiveAndEnabled() const { return inEffect_; }

    // Runs the routine's first step now; the routine then belongs to this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    // An opaque tag that a family of components sets at construction for the system that reads
    // them (the composer's render kinds); 0 for everything else.
    uint8_t kindTag() const { return kindTag_; }

protected:
    Component() = default;
    explicit Component(uint8_t kindTag) : kindTag_(kindTag) {}

    // Created: once, when the object first becomes active after being built.
    virtual void Awake() {}
    // First active: once, before the first Update.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A tap landed on this object's 2D collider.
    virtual void OnTapped() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class GameObject;
    friend class Engine;
    friend void DispatchTaps(Engine& engine);

    GameObject* owner_ = nullptr;
    uint32_t routineEpoch_ = 0;  // bumped when the object deactivates: its routines end
    uint8_t kindTag_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool inEffect_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
