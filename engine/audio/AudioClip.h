// A recording: a name, a length, and (on front-ends that make sound) its samples.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0;         // seconds at pitch 1
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1; empty on the silent device
};

// An output group: sources routed through it are scaled by its volume.
struct AudioMixerGroup {
    std::string name;
    float volume = 1;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;
using AudioMixerGroupRef = std::shared_ptr<AudioMixerGroup>;

}  // namespace engine
