// The headless front-end: the real game on a fixed 60 Hz clock, with the log on the terminal.
#pragma once

#include "app/GameLauncher.h"

namespace app {

struct HeadlessOptions {
    double seconds = 10;
    // Above 0: play that many word levels through taps, then stop once play has moved on to the
    // next level (so a second run with the same save folder continues there).
    int autoplayLevels = 0;
    bool autoplayHints = false;  // autoplay asks for one hint on every level
};

// 0, or kExitNotSaved when the progress could not be saved.
int RunHeadless(LaunchedGame& game, const HeadlessOptions& options);

}  // namespace app
