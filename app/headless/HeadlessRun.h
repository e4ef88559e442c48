// The headless front-end: the real game on a fixed 60 Hz clock, with the log on the terminal.
#pragma once

#include "app/GameLauncher.h"

namespace app {

struct HeadlessOptions {
    double seconds = 10;
};

int RunHeadless(LaunchedGame& game, const HeadlessOptions& options);

}  // namespace app
