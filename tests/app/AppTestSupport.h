// What the front-end tests share: the fonts (or a reason to skip), pixel reads, image comparison
// against the committed references, and running the real program.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/render/FontLocator.h"
#include "app/render/SnapshotRenderer.h"

namespace app_test {

inline std::optional<app::FontFiles> Fonts(std::string& reason) {
    return app::FontLocator::Locate(app::FontLocator::SearchFolders(""), reason);
}

inline SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 p = 0;
    std::memcpy(&p, row + x * 4, 4);
    SDL_Color c{};
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

inline int ChannelDistance(SDL_Color a, SDL_Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Loads a PNG as 32-bit ARGB; nullptr when it cannot be read.
inline SDL_Surface* LoadArgb(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

struct Difference {
    bool sameSize = false;
    double meanDistance = 0;     // per pixel, of the largest channel difference
    double farShare = 0;         // share of pixels more than 40 levels apart in some channel
};

inline Difference Compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    if (!a || !b || a->w != b->w || a->h != b->h) return d;
    d.sameSize = true;
    double sum = 0;
    long far = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const int distance = ChannelDistance(PixelAt(a, x, y), PixelAt(b, x, y));
            sum += distance;
            far += distance > 40;
        }
    const double n = static_cast<double>(a->w) * a->h;
    d.meanDistance = sum / n;
    d.farShare = static_cast<double>(far) / n;
    return d;
}

// Small differences in anti-aliasing and glyph placement between SDL builds pass; a moved,
// missing or recoloured element does not.
inline bool CloseEnough(const Difference& d) { return d.sameSize && d.meanDistance <= 1.5 && d.farShare <= 0.004; }

inline std::filesystem::path ReferenceDir() { return std::filesystem::path(LETTERLOFT_SOURCE_DIR) / "tests" / "app" / "references"; }

inline bool UpdatingReferences() {
    const char* v = std::getenv("LETTERLOFT_UPDATE_SNAPSHOTS");
    return v && *v && std::string(v) != "0";
}

// Compares a frame with the named reference, or rewrites the reference while updating; a frame
// that differs is written next to the temporary files and named in the failure.
inline void ExpectMatchesReference(SDL_Surface* frame, const std::string& name) {
    const auto reference = ReferenceDir() / (name + ".png");
    std::string error;
    if (UpdatingReferences()) {
        ASSERT_TRUE(app::SnapshotRenderer::SavePng(frame, reference, error)) << error;
        std::printf("updated %s\n", reference.string().c_str());
        return;
    }
    SDL_Surface* expected = LoadArgb(reference);
    ASSERT_NE(expected, nullptr) << reference << " is missing; run tools/update-snapshots";
    const Difference d = Compare(frame, expected);
    SDL_FreeSurface(expected);
    if (!CloseEnough(d)) {
        const auto actual = std::filesystem::temp_directory_path() / ("letterloft-" + name + "-actual.png");
        app::SnapshotRenderer::SavePng(frame, actual, error);
        ADD_FAILURE() << name << " differs from its reference (mean " << d.meanDistance << ", far " << d.farShare * 100
                      << "% of pixels); this frame is in " << actual;
    }
}

// A fresh folder for one test's files.
inline std::filesystem::path ScratchDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("letterloft-app-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs a shell command line; its exit status (or -1), with everything it printed in `output`.
inline int Run(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool OnPath(const std::string& program) {
    std::string ignored;
    return Run("command -v " + program + " >/dev/null", ignored) == 0;
}

}  // namespace app_test
