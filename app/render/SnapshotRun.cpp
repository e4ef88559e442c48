/*
 * Turns "T=PATH" requests into PNG files by stepping the game and drawing whichever requests have
 * come due. RunSnapshots opens the renderer before it boots the engine, so a font failure returns
 * 1 with the game never started. A file that fails is counted and the run goes on to the rest.
 */
#include "app/render/SnapshotRun.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "app/render/FontLocator.h"
#include "app/render/SnapshotRenderer.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace app {

std::optional<SnapshotRequest> SnapshotRequest::Parse(const std::string& text) {
    const auto eq = text.find('=');
    // The first '=' splits, so a path may hold others: "2.5=a=b.png" gives 2.5 and "a=b.png".
    if (eq == std::string::npos || eq == 0 || eq + 1 == text.size()) return std::nullopt;
    SnapshotRequest request;
    const char* begin = text.data();
    const char* end = begin + eq;
    auto [ptr, ec] = std::from_chars(begin, end, request.time);
    // The ptr test refuses leftovers after the number, as in "2s=a.png".
    if (ec != std::errc() || ptr != end || request.time < 0) return std::nullopt;
    request.file = text.substr(eq + 1);
    return request;
}

int RunSnapshots(LaunchedGame& game, const SnapshotOptions& options) {
    std::string error;
    auto fonts = FontLocator::Locate(FontLocator::SearchFolders(options.fontDir), error);
    if (!fonts) {
        std::fprintf(stderr, "letterloft: cannot draw snapshots: %s\n", error.c_str());
        return 1;
    }
    SnapshotRenderer renderer(options.width, options.height, *fonts);
    if (!renderer.Open(error)) {
        std::fprintf(stderr, "letterloft: cannot draw snapshots: %s\n", error.c_str());
        return 1;
    }

    std::vector<SnapshotRequest> due = options.snapshots;
    // The loop walks the list with one index, so it needs ascending times; equal times keep their
    // given order.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    const double last = due.empty() ? 0 : due.back().time;
    // With 5 seconds asked and a last snapshot at 8, the run lasts to 8.
    const double until = std::max(options.seconds, last);

    engine::Engine& e = *game.engine;
    // Set before Boot, so the first scene is laid out for this shape.
    e.screen() = FitScreen(options.width, options.height, options.safeInsets);
    e.Boot();
    constexpr float kFrame = 1.0f / 60.0f;
    int failures = 0;
    std::size_t next = 0;
    for (;;) {
        // The frame at time T is the first one whose game time has reached T.
        while (next < due.size() && engine::TimeReached(e.clock().time(), due[next].time)) {
            SDL_Surface* frame = renderer.Render(e);
            if (SnapshotRenderer::SavePng(frame, due[next].file, error)) {
                engine::Log::Info("snapshot at " + SecondsText(e.clock().time()) + " s written to " + due[next].file.string());
            } else {
                std::fprintf(stderr, "letterloft: %s\n", error.c_str());
                ++failures;
            }
            ++next;
        }
        // Tested between drawing and stepping, so requests due right after Boot are drawn before
        // the first Step.
        if (next == due.size() && engine::TimeReached(e.clock().time(), until)) break;
        e.Step(kFrame);
    }
    e.Quit();
    return failures == 0 ? 0 : 1;
}

}  // namespace app
