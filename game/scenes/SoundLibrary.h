// The game's sounds, made by the synth at start-up from a recipe per recording name, so the game
// ships no recorded audio. Front-ends that make sound call this once before their first frame.
#pragma once

#include <string>
#include <vector>

#include "game/scenes/GameAssets.h"

namespace game {

inline constexpr int kSoundSampleRate = 44100;

// Fills the samples of every recording of the assets: 44.1 kHz mono, exactly as long as its length.
void SynthesiseSounds(GameAssets& assets);

// One recording's samples by name, at `sampleRate` (the page makes them at its output's, which then
// plays them as they are). A name without a recipe gets a soft neutral blip and one warning.
std::vector<float> SynthesiseSound(const std::string& name, float seconds, int sampleRate = kSoundSampleRate);

}  // namespace game
