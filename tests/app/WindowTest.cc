// The real program: its options, its answer where no display can be opened, and a scripted session
// in the real window under a virtual X display (xvfb-run), driven through SDL's event queue.
#include <gtest/gtest.h>

#include <fstream>

#include "AppTestSupport.h"
#include "game/scenes/Palette.h"
#include "engine/prefs/FilePrefsBackend.h"

namespace {

const std::string kGame = LETTERLOFT_GAME_EXE;

TEST(CommandLineTest, HelpListsEveryOption) {
    std::string output;
    ASSERT_EQ(app_test::Run(kGame + " --help", output), 0) << output;
    for (const char* option : {"--headless", "--seconds", "--save-dir", "--content", "--memory-mb", "--snapshot", "--snapshot-size",
                               "--window", "--screen", "--safe-area", "--quit-after", "--software-renderer", "--screenshot-at", "--script", "--font-dir"})
        EXPECT_NE(output.find(option), std::string::npos) << option;
}

TEST(CommandLineTest, WithoutADisplayItSaysSoInOneLineAndFails) {
    const auto dir = app_test::ScratchDir("no-display");
    std::string output;
    const int status = app_test::Run("env -u DISPLAY -u WAYLAND_DISPLAY " + kGame + " --quit-after 1 --save-dir " + dir.string(), output);
    EXPECT_NE(status, 0);
    // Only the one line about the window: the launch itself logs nothing before it.
    const auto newline = output.find('\n');
    EXPECT_EQ(newline, output.size() - 1) << output;
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
    std::filesystem::remove_all(dir);
}

TEST(WindowTest, AScriptedSessionOpensAndClosesTheSettingsAndQuitsCleanly) {
    if (!app_test::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    std::string reason;
    if (!app_test::Fonts(reason)) GTEST_SKIP() << "fonts are not installed: " << reason;

    const auto dir = app_test::ScratchDir("window");
    // Moments in real seconds. The launch loads the tutorial behind the loading screen for about a
    // second; after that the settings screen opens with Escape, the sound is switched off with its
    // button, the screen is closed with its Close button, then opened and closed again with Escape.
    {
        std::ofstream script(dir / "session.txt");
        script << "1.6 key escape\n"
                  "2.6 tap 760 1115\n"
                  "3.0 tap 540 415\n"
                  "3.8 key escape\n"
                  "4.4 key escape\n";
    }
    std::string output;
    // The X and session-bus client libraries SDL loads keep a few allocations past exit (a
    // sanitized build would report them as leaks); the drawing code's own leaks are checked
    // in-process by the snapshot and rasteriser tests.
    const int status = app_test::Run("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 xvfb-run -a -s '-screen 0 1024x1024x24' " + kGame + " --save-dir " + dir.string() +
                                         " --quit-after 5.4 --script " + (dir / "session.txt").string() +
                                         " --screenshot-at 2.4=" + (dir / "open.png").string() +
                                         " --screenshot-at 3.6=" + (dir / "closed.png").string() +
                                         " --screenshot-at 4.1=" + (dir / "again.png").string() +
                                         " --screenshot-at 5.2=" + (dir / "last.png").string(),
                                     output);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("window closed"), std::string::npos) << output;

    // Between the Music and Sound rows of the card, left of their labels, or the bare backdrop
    // beside the tutorial's column when the screen is closed.
    const SDL_Color panel{255, 250, 240, 255}, backdrop{250, 237, 214, 255};
    auto centre = [&](const char* file) {
        SDL_Surface* s = app_test::LoadArgb(dir / file);
        EXPECT_NE(s, nullptr) << file << "\n" << output;
        if (!s) return SDL_Color{};
        const SDL_Color c = app_test::PixelAt(s, s->w / 4, s->h / 2 - s->h * 85 / 1920);
        SDL_FreeSurface(s);
        return c;
    };
    EXPECT_LE(app_test::ChannelDistance(centre("open.png"), panel), 6);
    EXPECT_LE(app_test::ChannelDistance(centre("closed.png"), backdrop), 6);
    EXPECT_LE(app_test::ChannelDistance(centre("again.png"), panel), 6);
    EXPECT_LE(app_test::ChannelDistance(centre("last.png"), backdrop), 6);

    // A real frame, not a cleared window: the game's title, button and header are in it.
    SDL_Surface* last = app_test::LoadArgb(dir / "last.png");
    ASSERT_NE(last, nullptr);
    int unlike = 0;
    for (int y = 0; y < last->h; y += 4)
        for (int x = 0; x < last->w; x += 4) unlike += app_test::ChannelDistance(app_test::PixelAt(last, x, y), backdrop) > 60;
    SDL_FreeSurface(last);
    EXPECT_GT(unlike, 100);

    // The tap on the sound button went through, and the progress was saved when the window closed.
    const engine::PrefsValues saved = engine::FilePrefsBackend(dir / "prefs.dat").Load();
    ASSERT_TRUE(saved.count("SFX_STATE")) << output;
    EXPECT_EQ(saved.at("SFX_STATE"), 0);
    std::filesystem::remove_all(dir);
}

// A 20:9 phone with a notch tried on the desktop: the window takes the phone's shape and the whole
// of it is the game, the backdrop reaching every edge, the header below the notch.
TEST(WindowTest, APhonesScreenFillsTheWindowWithoutBars) {
    if (!app_test::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    std::string reason;
    if (!app_test::Fonts(reason)) GTEST_SKIP() << "fonts are not installed: " << reason;
    const auto dir = app_test::ScratchDir("phone-window");
    std::string output;
    const int status = app_test::Run("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 xvfb-run -a -s '-screen 0 1024x1024x24' " +
                                         kGame + " --save-dir " + dir.string() + " --screen 1080x2400 --safe-area 0,200,0,0" +
                                         " --quit-after 2.2 --screenshot-at 2.0=" + (dir / "phone.png").string(),
                                     output);
    ASSERT_EQ(status, 0) << output;
    SDL_Surface* shot = app_test::LoadArgb(dir / "phone.png");
    ASSERT_NE(shot, nullptr) << output;
    EXPECT_EQ(shot->w, 432);  // 1080 x 2400 at the window's starting height of 960
    EXPECT_EQ(shot->h, 960);
    const SDL_Color backdrop{250, 237, 214, 255};
    int off = 0;
    for (int x = 0; x < shot->w; ++x)
        for (int y : {0, shot->h - 1}) off += app_test::ChannelDistance(app_test::PixelAt(shot, x, y), backdrop) > 6;
    EXPECT_EQ(off, 0) << "the backdrop reaches the top and bottom edges";
    // The settings gear sits below the notch's 80 window pixels, not in them.
    const engine::Color a = ::game::palette::kAccent;
    const SDL_Color accent{static_cast<Uint8>(a.r * 255 + 0.5f), static_cast<Uint8>(a.g * 255 + 0.5f), static_cast<Uint8>(a.b * 255 + 0.5f), 255};
    auto gearIn = [&](int top, int bottom) {
        int orange = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = shot->w * 3 / 4; x < shot->w; ++x) orange += app_test::ChannelDistance(app_test::PixelAt(shot, x, y), accent) < 30;
        return orange;
    };
    EXPECT_EQ(gearIn(0, 80), 0);
    EXPECT_GT(gearIn(80, 160), 50);
    SDL_FreeSurface(shot);
    std::filesystem::remove_all(dir);
}

}  // namespace
