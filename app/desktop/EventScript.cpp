/*
 * Reads timed steps from text into a sorted list and replays them as synthetic SDL events. Load
 * hands a file's content to Parse, which returns the whole script or stops at the first bad line.
 * PushDue then walks the list with a position that only moves forward, so no step is pushed twice.
 * Positions stay in screen pixels until their step is due, so they follow the window mapping of
 * that moment.
 */
#include "app/desktop/EventScript.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace app {
namespace {

// These names cover the same eight keys that DesktopInput::Handle translates; a key added to one
// needs adding to the other to work from a script.
const std::map<std::string, SDL_Keycode>& KeyNames() {
    static const std::map<std::string, SDL_Keycode> names{
        {"escape", SDLK_ESCAPE}, {"space", SDLK_SPACE}, {"return", SDLK_RETURN}, {"backspace", SDLK_BACKSPACE},
        {"left", SDLK_LEFT},     {"right", SDLK_RIGHT}, {"up", SDLK_UP},         {"down", SDLK_DOWN}};
    return names;
}

void PushKey(SDL_Keycode key, bool down) {
    // Zeroing leaves `repeat` at 0, which matters because Handle drops repeated key presses.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

void PushMouse(engine::Vector2 window, bool down) {
    // The zeroed `which` differs from SDL_TOUCH_MOUSEID, so Handle takes this for a real mouse.
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(window.x);
    e.button.y = static_cast<Sint32>(window.y);
    SDL_PushEvent(&e);
}

void PushFinger(engine::Vector2 normalised, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    // Down and up must share one id, or Handle would ignore the release and keep the finger
    // pressed.
    e.tfinger.fingerId = 1;
    e.tfinger.x = normalised.x;
    e.tfinger.y = normalised.y;
    e.tfinger.pressure = down ? 1.0f : 0.0f;
    SDL_PushEvent(&e);
}

}  // namespace

std::optional<EventScript> EventScript::Parse(const std::string& text, std::string& error) {
    EventScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        Step step;
        std::string kind;
        // A failed read of the time is either a line to skip or an error; a second stream looks at
        // the line afresh to tell which.
        if (!(words >> step.time)) {
            std::istringstream probe(line);
            std::string first;
            if (!(probe >> first) || first[0] == '#') continue;
            error = "line " + std::to_string(number) + ": a step starts with its time in seconds";
            return std::nullopt;
        }
        words >> kind;
        bool ok = step.time >= 0;
        // A missing word leaves its string empty, which matches no step kind and no key name, so
        // the line is rejected below.
        if (kind == "key") {
            std::string name;
            words >> name;
            auto it = KeyNames().find(name);
            ok = ok && it != KeyNames().end();
            if (ok) step.key = it->second;
            step.kind = Step::Kind::Key;
        } else if (kind == "tap" || kind == "touch") {
            ok = ok && static_cast<bool>(words >> step.at.x >> step.at.y);
            step.kind = kind == "tap" ? Step::Kind::Tap : Step::Kind::Touch;
        } else if (kind == "quit") {
            step.kind = Step::Kind::Quit;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return std::nullopt;
        }
        script.steps_.push_back(step);
    }
    // Steps may be written in any order; those with equal times keep the order of their lines.
    std::stable_sort(script.steps_.begin(), script.steps_.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
    return script;
}

std::optional<EventScript> EventScript::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto script = Parse(text.str(), error);
    if (!script) error = file + ": " + error;
    return script;
}

void EventScript::PushDue(double seconds, const DesktopInput& input) {
    // Sorted times let the loop stop at the first step not yet due. After a slow frame it catches
    // up: at 2.0 seconds, waiting steps of 1.2 and 1.9 both go out in this call.
    while (next_ < steps_.size() && steps_[next_].time <= seconds) {
        const Step& step = steps_[next_++];
        switch (step.kind) {
            case Step::Kind::Key:
                PushKey(step.key, true);
                PushKey(step.key, false);
                break;
            case Step::Kind::Tap: {
                const engine::Vector2 window = input.ScreenToWindow(step.at);
                PushMouse(window, true);
                PushMouse(window, false);
                break;
            }
            case Step::Kind::Touch: {
                const engine::Vector2 window = input.ScreenToWindow(step.at);
                // Handle multiplies by the same window size again: x 270 of 540 is sent as 0.5 and
                // comes back as 270.
                const engine::Vector2 normalised{window.x / static_cast<float>(input.windowWidth()),
                                                 window.y / static_cast<float>(input.windowHeight())};
                PushFinger(normalised, true);
                PushFinger(normalised, false);
                break;
            }
            case Step::Kind::Quit: {
                SDL_Event e{};
                e.type = SDL_QUIT;
                SDL_PushEvent(&e);
                break;
            }
        }
    }
}

}  // namespace app
