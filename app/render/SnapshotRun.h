// The headless run with snapshots: the real game on the fixed 60 Hz clock of the headless run,
// writing the frame at each requested moment of game time as a PNG.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameLauncher.h"
#include "app/render/ScreenFit.h"

namespace app {

struct SnapshotRequest {
    double time = 0;  // seconds
    std::filesystem::path file;

    // "T=PATH", T in seconds; nothing when it does not read so.
    static std::optional<SnapshotRequest> Parse(const std::string& text);
};

struct SnapshotOptions {
    std::vector<SnapshotRequest> snapshots;
    double seconds = 0;  // run at least this long, also past the last snapshot
    int width = 1080, height = 1920;  // the game's screen takes this shape
    SafeInsets safeInsets;            // in the snapshot's pixels
    std::string fontDir;
};

// 0 when every snapshot was written; 1 when the fonts or a file failed.
int RunSnapshots(LaunchedGame& game, const SnapshotOptions& options);

}  // namespace app
