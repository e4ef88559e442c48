// What the object model needs of the context that runs it: the clock and routines its components
// use, and the frame loop's queues for what happens later (Awake after a build, Start before the
// next frame's updates, destruction at the end of the frame). The engine is the one host.
#pragma once

namespace engine {

class Clock;
class Component;
class Engine;
class GameObject;
class RoutineScheduler;

class ObjectHost {
public:
    // The context that game code reaches through its components.
    virtual Engine& context() = 0;
    virtual const Clock& clock() const = 0;
    virtual RoutineScheduler& routines() = 0;

    // True while a template or scene is being built: Awake waits for the whole graph.
    virtual bool building() const = 0;
    virtual void QueueAwake(Component& component) = 0;
    virtual void QueueStart(Component& component) = 0;
    virtual void QueueDestroy(GameObject& object) = 0;
    virtual void QueueDestroy(Component& component) = 0;

protected:
    ~ObjectHost() = default;
};

}  // namespace engine
