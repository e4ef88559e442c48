/*
 * Maps window positions to output pixels, then through the screen fit to the game's screen, and
 * queues the result as pointer events. SetWindow stores the sizes, scales and fit that later
 * mappings read, so it has to run again when the window changes size. Handle takes one SDL event
 * at a time and keeps at most one press alive, mouse or finger: an accepted press sets its flag,
 * and drags and releases without that flag are dropped.
 */
#include "app/desktop/DesktopInput.h"

#include <algorithm>

namespace app {

void DesktopInput::SetWindow(int windowWidth, int windowHeight, int outputWidth, int outputHeight, const ScreenFit& fit) {
    // A size of at least 1 keeps the divisions below defined when a zero comes in. With a window
    // 540 wide and an output 1080 wide the factor is 2, so window x 270 becomes output x 540.
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    toOutputX_ = static_cast<float>(outputWidth) / static_cast<float>(windowWidth_);
    toOutputY_ = static_cast<float>(outputHeight) / static_cast<float>(windowHeight_);
    box_ = fit;
}

engine::Vector2 DesktopInput::WindowToScreen(float x, float y) const {
    return box_.ToScreen({x * toOutputX_, y * toOutputY_});
}

// Runs the two steps of WindowToScreen backwards: the fit is undone first, then the output scale.
engine::Vector2 DesktopInput::ScreenToWindow(engine::Vector2 screen) const {
    const engine::Vector2 out = box_.ToOutput(screen);
    return {out.x / toOutputX_, out.y / toOutputY_};
}

bool DesktopInput::Press(engine::PointerEvent::Kind kind, engine::Vector2 window, engine::Input& input) {
    const engine::Vector2 screen = WindowToScreen(window.x, window.y);
    const engine::Vector2 size = box_.screen();
    // Both edges count as inside, so a press at exactly x = size.x is still accepted.
    const bool inside = screen.x >= 0 && screen.x <= size.x && screen.y >= 0 && screen.y <= size.y;
    // A press beside the game's screen starts nothing; a drag or release there still ends it.
    if (kind == engine::PointerEvent::Kind::Down && !inside) return false;
    input.QueuePointer({kind, screen});
    return true;
}

DesktopInput::Action DesktopInput::Handle(const SDL_Event& event, engine::Input& input) {
    using Kind = engine::PointerEvent::Kind;
    switch (event.type) {
        case SDL_QUIT: return Action::Quit;
        case SDL_APP_WILLENTERBACKGROUND: return Action::Pause;
        case SDL_APP_DIDENTERFOREGROUND: return Action::Resume;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                // Minimising can bring a focus loss as well, so the caller may get Pause twice in
                // a row and has to tolerate it.
                case SDL_WINDOWEVENT_FOCUS_LOST: return Action::Pause;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED: return Action::Resume;
                // The caller must answer with SetWindow; until then positions are mapped with the
                // old size.
                case SDL_WINDOWEVENT_SIZE_CHANGED: return Action::Resized;
                default: return Action::None;
            }

        // Mouse events that SDL synthesises from touches carry SDL_TOUCH_MOUSEID: the finger
        // events below already stand for them.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
            // The flag takes Press's answer: a click beside the screen leaves it false, so the
            // motion and release that follow are ignored too.
            mouseDown_ = Press(Kind::Down, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, input);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            Press(Kind::Move, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, input);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            Press(Kind::Up, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, input);
            break;

        // Touches arrive normalised to the window; the first finger down is the pointer until it lifts.
        case SDL_FINGERDOWN:
            if (fingerDown_ || mouseDown_) break;
            finger_ = event.tfinger.fingerId;
            // Press expects window coordinates, hence the multiplication: 0.5 across a window 540
            // wide is x 270.
            fingerDown_ = Press(Kind::Down,
                                {event.tfinger.x * static_cast<float>(windowWidth_), event.tfinger.y * static_cast<float>(windowHeight_)},
                                input);
            break;
        case SDL_FINGERMOTION:
            // Other fingers carry another id, so they can neither drag nor end the first one's
            // press.
            if (!fingerDown_ || event.tfinger.fingerId != finger_) break;
            Press(Kind::Move, {event.tfinger.x * static_cast<float>(windowWidth_), event.tfinger.y * static_cast<float>(windowHeight_)},
                  input);
            break;
        case SDL_FINGERUP:
            if (!fingerDown_ || event.tfinger.fingerId != finger_) break;
            fingerDown_ = false;
            Press(Kind::Up, {event.tfinger.x * static_cast<float>(windowWidth_), event.tfinger.y * static_cast<float>(windowHeight_)},
                  input);
            break;

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            // A held key queues a single down, however long SDL repeats it.
            if (down && event.key.repeat) break;
            engine::Key key;
            switch (event.key.keysym.sym) {
                case SDLK_SPACE: key = engine::Key::Space; break;
                case SDLK_ESCAPE: key = engine::Key::Escape; break;
                case SDLK_RETURN: key = engine::Key::Return; break;
                case SDLK_BACKSPACE: key = engine::Key::Backspace; break;
                case SDLK_LEFT: key = engine::Key::Left; break;
                case SDLK_RIGHT: key = engine::Key::Right; break;
                case SDLK_UP: key = engine::Key::Up; break;
                case SDLK_DOWN: key = engine::Key::Down; break;
                // Leaves before QueueKey, so `key` is never read without a value.
                default: return Action::None;
            }
            input.QueueKey(key, down);
            // Escape reaches the game as a key and the caller as an action, on the press only.
            if (down && key == engine::Key::Escape) return Action::ToggleSettings;
            break;
        }
        default: break;
    }
    return Action::None;
}

}  // namespace app
