// A scripted session for tests and demos: SDL events pushed into the window's own event queue at
// set moments of real time, so they take the same path as a player's. One step a line:
//   <seconds> key <escape|space|return|backspace|left|right|up|down>
//   <seconds> tap <x> <y>      a mouse click at screen pixels (origin bottom left)
//   <seconds> touch <x> <y>    a finger tap there
//   <seconds> quit
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "app/desktop/DesktopInput.h"

namespace app {

class EventScript {
public:
    struct Step {
        enum class Kind { Key, Tap, Touch, Quit } kind = Kind::Key;
        double time = 0;
        SDL_Keycode key = SDLK_UNKNOWN;
        engine::Vector2 at{};
    };

    // Nothing, with `error` naming the line, when the text does not read as a script.
    static std::optional<EventScript> Parse(const std::string& text, std::string& error);
    static std::optional<EventScript> Load(const std::string& file, std::string& error);

    // Pushes every step that is due by `seconds`, aiming taps through `input`'s window mapping.
    void PushDue(double seconds, const DesktopInput& input);
    bool finished() const { return next_ >= steps_.size(); }
    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

}  // namespace app
