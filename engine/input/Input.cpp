/*
 * Turns the events queued since the last frame into one frame's flags and lists. Down and up flags
 * last a single frame, while held flags and the pointer position carry over until an event changes
 * them.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame() {
    keyDown_.fill(false);
    keyUp_.fill(false);
    pointerDown_ = pointerUp_ = false;
    taps_.clear();
    presses_.clear();
    for (const KeyEvent& e : keyQueue_) {
        std::size_t i = Index(e.key);
        // Only a change of state counts, so repeated downs of a held key report one press. A down
        // and up in the same queue set both flags and leave the key not held.
        if (e.down && !keyHeld_[i]) keyDown_[i] = true;
        if (!e.down && keyHeld_[i]) keyUp_[i] = true;
        keyHeld_[i] = e.down;
    }
    keyQueue_.clear();
    for (const PointerEvent& e : queue_) {
        pointer_ = e.screen;
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                pointerDown_ = pointerHeld_ = true;
                taps_.push_back(e.screen);
                presses_.push_back({true, e.screen});
                break;
            case PointerEvent::Kind::Up:
                presses_.push_back({false, e.screen});
                pointerUp_ = true;
                pointerHeld_ = false;
                break;
            case PointerEvent::Kind::Move:
                break;
        }
    }
    queue_.clear();
}

}  // namespace engine
