// `--autoplay N`: the game played through taps on a fixed 60 Hz clock, one report line per level,
// tutorial and room. Shared by the headless front-end and the web build's node runner, so both
// print the same lines.
#pragma once

#include <csignal>

#include "engine/Engine.h"

namespace app {

// Plays `levels` word levels on a booted engine; stops early once `stop` (when given) is set.
void RunAutoplay(engine::Engine& e, int levels, bool hints, const volatile std::sig_atomic_t* stop = nullptr);

}  // namespace app
