// The desktop front-end: the game in a portrait window whose whole area is the game's screen (a
// window of another shape shows more of the world, not bars), on the real clock, with mouse, touch
// and keys. Sound comes from the desktop audio device.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameLauncher.h"
#include "app/render/ScreenFit.h"
#include "app/render/SnapshotRun.h"

namespace app {

struct DesktopOptions {
    int width = 540, height = 960;  // the window's starting size
    // Insets of a notched phone's unsafe edges, in pixels of a window `safeBasisWidth` wide (the
    // phone's own pixels when trying one): the window's UI keeps clear of them.
    SafeInsets safeInsets;
    float safeBasisWidth = 0;  // 0: the window's starting width
    double quitAfter = 0;           // real seconds; 0 runs until the window is closed
    bool softwareRenderer = false;
    // Debug aids: frames read back from the renderer at moments of real time, and a scripted session.
    std::vector<SnapshotRequest> screenshots;
    std::string script;
    std::string fontDir;
};

// 0 after a clean quit; 1 when no window can be opened (the message names --headless) or the
// fonts are missing; kExitNotSaved when the progress could not be saved.
int RunDesktop(LaunchedGame& game, const DesktopOptions& options);

}  // namespace app
