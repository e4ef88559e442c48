// What the object model needs of the context that runs it: the clock and routines its components
// use, the loaded scenes and the screen, the frame loop's queues for what happens later (Awake
// after a build, Start before the next frame's updates, destruction at the end of the frame), and
// the services of the folders above it found by type (the audio device, input). The engine is the
// one host.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Clock;
class Component;
class Engine;
class GameObject;
class RoutineScheduler;
class Scene;
struct ScreenInfo;

// One address per service type, so that a service is found without run-time type information.
template <class T>
struct ServiceKey {
    static constexpr char id = 0;
};

class ObjectHost {
public:
    // The context that game code reaches through its components.
    virtual Engine& context() = 0;
    virtual const Clock& clock() const = 0;
    virtual RoutineScheduler& routines() = 0;
    virtual ScreenInfo& screen() = 0;

    virtual Scene& activeScene() = 0;
    virtual Scene& persistentScene() = 0;
    // Loaded scenes, the persistent one last.
    virtual std::vector<Scene*> loadedScenes() = 0;

    // nullptr when the host offers no service of that type.
    template <class T>
    T* Find() {
        return static_cast<T*>(FindService(&ServiceKey<T>::id));
    }
    virtual void* FindService(const void* key) = 0;

    // True while a template or scene is being built: Awake waits for the whole graph.
    virtual bool building() const = 0;
    virtual void QueueAwake(Component& component) = 0;
    virtual void QueueStart(Component& component) = 0;
    virtual void QueueDestroy(GameObject& object) = 0;
    virtual void QueueDestroy(Component& component) = 0;

    // Bumped whenever an object's active flag or parent changes, so that objects may keep their
    // activeInHierarchy answer until then: the frame loop asks it of every object every frame.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void HierarchyChanged() { ++hierarchyVersion_; }

protected:
    ~ObjectHost() = default;

private:
    uint64_t hierarchyVersion_ = 1;
};

}  // namespace engine
