// Plays named states of transform clips on its object, one state per layer, stepped each frame by
// scaled game time, and calls the functions its clips' events name on the components that
// registered them.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator/AnimationClip.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"

namespace engine {

class Animator : public Component {
public:
    LETTERLOFT_COMPONENT_TYPE(Animator, Component)
    std::vector<AnimatorLayer> layers{AnimatorLayer{}};
    float speed = 1;

    // Keep the state's place when it is already playing (or start it from its beginning).
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // Plays the state on `layer` (-1: the first layer that has it) from `normalizedTime`
    // (0 its start, 1 the end of its first pass). The pose is applied at once; events are
    // reported from the next step on. An unknown state or layer is logged and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);

    struct StateInfo {
        const AnimatorState* state = nullptr;  // none before anything played
        // Passes played so far: 1.5 is halfway through the second pass of a looping state; a
        // state that does not loop stops at 1.
        float normalizedTime = 0;
        bool IsName(std::string_view name) const { return state && state->name == name; }
    };
    StateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // A receiver of the events whose functionName is `function`; it hears them while the
    // connection lives (components keep it as a member).
    [[nodiscard]] Connection AddEventReceiver(std::string_view function, std::function<void(const AnimationEvent&)> receiver);

protected:
    void Update() override;

private:
    // Indices, not pointers: designers may add states while something plays.
    struct Playing {
        int state = -1;  // none yet
        int passes = 0;  // whole passes of a looping state behind it
        float time = 0;  // seconds into the current pass
        bool eventsFromStart = true;  // the step after Play also reports the events at its start
        uint32_t serial = 0;  // bumped by each Play, so a step learns that an event replayed its layer
        std::vector<Ref<GameObject>> targets;  // one per track of the clip
    };

    const AnimatorState* StateOf(int layer) const;
    void Begin(int layer, int state, float normalizedTime);
    void Advance(int layer, float dt);
    // False when a receiver played another state on the layer meanwhile.
    bool FireBetween(int layer, float from, float to, bool includeFrom);
    void Fire(const AnimationEvent& event);
    void Apply(int layer);
    GameObject* FindPath(std::string_view path) const;

    std::vector<Playing> playing_;
    std::map<std::string, Event<const AnimationEvent&>, std::less<>> receivers_;
    std::vector<std::string> unheard_;  // functions already reported as having no receiver
};

}  // namespace engine
