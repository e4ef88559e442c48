// SDL events through the desktop input path into the engine's input, and the event script reader.
#include "app/desktop/DesktopInput.h"

#include <gtest/gtest.h>

#include "app/desktop/EventScript.h"

namespace {

using Action = app::DesktopInput::Action;

// Feeds hand-made SDL events through app::DesktopInput into an engine::Input and checks what the
// game would see, then parses short event scripts. The window geometry is set before any pointer
// event, since positions are mapped through it. Mouse, Finger and Key build one zeroed event
// apiece and return the Action that Handle gives. Engine state is read after BeginFrame, which
// turns the events handled so far into the current frame's input.
class DesktopInputTest : public testing::Test {
protected:
    // A window of `w` x `h` points whose drawable is `scale` times as many pixels; the game's
    // screen takes the window's shape, as the front-end sets it.
    void Window(int w, int h, int scale = 1) {
        // SDL reports the mouse in window points while drawing is in pixels, so SetWindow gets
        // both sizes. At 540 x 960 and scale 2 a click at (270, 240) is pixel (540, 480), or y
        // 1440 counted from the bottom of a 1920 high screen.
        const engine::ScreenInfo screen = app::FitScreen(w * scale, h * scale);
        input.SetWindow(w, h, w * scale, h * scale, app::ScreenFit({screen.width, screen.height}, w * scale, h * scale));
    }
    Action Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        // SDL_Event is a union: the motion members share storage with the button ones, so they are
        // written last.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        }
        return input.Handle(e, engine);
    }
    Action Finger(Uint32 type, float x, float y, SDL_FingerID id = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return input.Handle(e, engine);
    }
    Action Key(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        return input.Handle(e, engine);
    }
    // Only sends the event; the geometry stays as the three-argument overload or SetWindow left
    // it.
    Action Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return input.Handle(e, engine);
    }
    // Begins a new frame on each call, so call it once per gesture: a second call would look at a
    // frame without the tap.
    const std::vector<engine::Vector2>& Taps() {
        engine.BeginFrame();
        return engine.taps();
    }

    app::DesktopInput input;
    engine::Input engine;
};

TEST_F(DesktopInputTest, ClicksMapToScreenPixelsOfTheWindowsShape) {
    struct Case {
        const char* what;
        int w, h, scale;
        int x, y;
        engine::Vector2 expected;
    };
    // In the taller case the screen is 1080 x 2920, so 250 points down is 500 screen pixels from
    // the top: 2920 - 500 = 2420.
    const Case cases[] = {
        {"half size, top left", 540, 960, 1, 0, 0, {0, 1920}},
        {"half size, bottom right", 540, 960, 1, 540, 960, {1080, 0}},
        {"half size, centre", 540, 960, 1, 270, 480, {540, 960}},
        {"high-DPI window", 540, 960, 2, 270, 240, {540, 1440}},
        {"a wider window: more screen beside the frame", 1000, 960, 1, 500, 480, {1000, 960}},
        {"a taller window: more screen above and below", 540, 1460, 1, 0, 250, {0, 2420}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window(c.w, c.h, c.scale);
        Mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        Mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
        const auto& taps = Taps();
        ASSERT_EQ(taps.size(), 1u);
        EXPECT_NEAR(taps[0].x, c.expected.x, 0.01);
        EXPECT_NEAR(taps[0].y, c.expected.y, 0.01);
    }
}

TEST_F(DesktopInputTest, ATouchCountsOnceEvenWithTheMouseClickSdlMakesUpForIt) {
    Window(540, 960);
    Finger(SDL_FINGERDOWN, 0.5f, 0.25f);
    // SDL_TOUCH_MOUSEID marks a click SDL derived from a touch. It comes between the finger's
    // press and lift, as a touch screen may deliver it; taking it as a mouse click too would make
    // two taps of one touch.
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 8);  // a second finger is not a second pointer
    Mouse(SDL_MOUSEBUTTONUP, 270, 240, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERUP, 0.5f, 0.25f);
    const auto& taps = Taps();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_NEAR(taps[0].x, 540, 0.01);
    EXPECT_NEAR(taps[0].y, 1440, 0.01);
    EXPECT_TRUE(engine.GetPointerUp());
}

// Mouse and finger drags reach the engine as a press, its moves and its lift where they happened.
TEST_F(DesktopInputTest, DragsArriveAsPressMovesAndLift) {
    Window(540, 960);
    // Both passes describe the same drag: a quarter of 540 points is 135, which is 270 on the 1080
    // wide screen, and three quarters is 810. The move adds no entry to presses(), hence two and
    // not three.
    for (bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        if (finger) {
            Finger(SDL_FINGERDOWN, 0.25f, 0.5f);
            Finger(SDL_FINGERMOTION, 0.5f, 0.5f);
            Finger(SDL_FINGERUP, 0.75f, 0.5f);
        } else {
            Mouse(SDL_MOUSEBUTTONDOWN, 135, 480);
            Mouse(SDL_MOUSEMOTION, 270, 480);
            Mouse(SDL_MOUSEBUTTONUP, 405, 480);
        }
        engine.BeginFrame();
        const auto& presses = engine.presses();
        ASSERT_EQ(presses.size(), 2u);
        EXPECT_TRUE(presses[0].down);
        EXPECT_NEAR(presses[0].screen.x, 270, 0.01);
        EXPECT_FALSE(presses[1].down);
        EXPECT_NEAR(presses[1].screen.x, 810, 0.01);
        EXPECT_NEAR(presses[1].screen.y, 960, 0.01);
        EXPECT_NEAR(engine.pointerPosition().x, 810, 0.01);
    }
}

TEST_F(DesktopInputTest, APressBesideAScreenOfAnotherShapeStartsNothing) {
    // Between a resize and the next frame the screen may still have the old shape.
    input.SetWindow(1000, 960, 1000, 960, app::ScreenFit({1080, 1920}, 1000, 960));  // the screen spans x 230 to 770
    // x 100 lies left of the 230 where the screen begins, so no press starts and the lift that
    // follows has nothing to end.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 480);
    Mouse(SDL_MOUSEBUTTONUP, 100, 480);
    EXPECT_TRUE(Taps().empty());
    EXPECT_FALSE(engine.GetPointerUp());
}

TEST_F(DesktopInputTest, KeysAndWindowChangesBecomeInputOrActions) {
    EXPECT_EQ(Key(SDLK_SPACE, true), Action::None);
    EXPECT_EQ(Key(SDLK_SPACE, true, /*repeat=*/true), Action::None);
    // Key edges show in the frame begun after the event, so press and release get a BeginFrame
    // each.
    engine.BeginFrame();
    EXPECT_TRUE(engine.GetKeyDown(engine::Key::Space));
    Key(SDLK_SPACE, false);
    engine.BeginFrame();
    EXPECT_TRUE(engine.GetKeyUp(engine::Key::Space));

    // Only the press toggles; if the release did too, one stroke would open the settings and close
    // them again.
    EXPECT_EQ(Key(SDLK_ESCAPE, true), Action::ToggleSettings);
    EXPECT_EQ(Key(SDLK_ESCAPE, false), Action::None);
    EXPECT_EQ(Key(SDLK_a, true), Action::None);
    EXPECT_EQ(Window(SDL_WINDOWEVENT_MINIMIZED), Action::Pause);
    EXPECT_EQ(Window(SDL_WINDOWEVENT_FOCUS_LOST), Action::Pause);
    EXPECT_EQ(Window(SDL_WINDOWEVENT_RESTORED), Action::Resume);
    EXPECT_EQ(Window(SDL_WINDOWEVENT_SIZE_CHANGED), Action::Resized);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(input.Handle(quit, engine), Action::Quit);
}

TEST(EventScriptTest, ReadsStepsInTimeOrderAndNamesTheBadLine) {
    std::string error;
    auto script = app::EventScript::Parse("# settings round trip\n2 tap 540 570\n\n1.5 key escape\n3 touch 10 20\n4 quit\n", error);
    ASSERT_TRUE(script) << error;
    const auto& steps = script->steps();
    ASSERT_EQ(steps.size(), 4u);
    // The key step at 1.5 s is written after the tap at 2 s but comes first. The comment and the
    // blank line yield no step.
    EXPECT_EQ(steps[0].kind, app::EventScript::Step::Kind::Key);
    EXPECT_EQ(steps[0].key, SDLK_ESCAPE);
    EXPECT_EQ(steps[1].kind, app::EventScript::Step::Kind::Tap);
    EXPECT_EQ(steps[1].at, (engine::Vector2{540, 570}));
    EXPECT_EQ(steps[3].kind, app::EventScript::Step::Kind::Quit);

    for (const char* bad : {"1 key f13\n", "1 tap 5\n", "soon key escape\n", "1 jump\n", "-1 quit\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(app::EventScript::Parse(std::string("0 quit\n") + bad, error));
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

}  // namespace
