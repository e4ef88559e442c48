// What an animator plays: clips of transform keys on the animated object or on children found by
// their names, and named events at key times. Plain designer data.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct VectorKey {
    float time;
    Vector3 value;
};

struct RotationKey {
    float time;
    Quaternion value;
};

// The keys of one transform. Keys are kept in time order; between two keys the value is
// interpolated linearly, before the first and after the last it holds. A track without keys of
// a kind leaves that part of the transform alone.
struct TransformTrack {
    // Children's names from the animated object down, joined by '/'; empty for the object itself.
    std::string path;
    std::vector<VectorKey> position;  // local position
    std::vector<RotationKey> rotation;  // local rotation
    std::vector<VectorKey> scale;  // local scale
};

// At `time` the animator calls the receivers registered under `functionName` with this record,
// each reading the parameter it expects.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

struct AnimationClip {
    float length = 1;  // seconds of one pass
    bool loop = false;
    std::vector<TransformTrack> tracks;
    std::vector<AnimationEvent> events;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
};

// One layer plays one state at a time; a later layer's keys win over an earlier one's.
struct AnimatorLayer {
    std::string name = "Base Layer";
    std::vector<AnimatorState> states;  // the first is played when the layer has been told nothing
};

}  // namespace engine
