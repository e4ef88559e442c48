// Pointer and key input. Front-ends queue platform events between frames; the engine moves them
// into the frame's state at the start of the input step, so the game reads one stable picture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider2D;

enum class Key : uint8_t { Space, Escape, Return, Backspace, Left, Right, Up, Down, Count };

struct PointerEvent {
    enum class Kind : uint8_t { Down, Move, Up } kind;
    Vector2 screen;  // screen pixels of the reference resolution, origin bottom left
};

class Input {
public:
    // Screen pixels a press must travel before it counts as a drag: a finger's wobble is a tap.
    static constexpr float kDragSlop = 12;

    Input() { queue_.reserve(64); taps_.reserve(16); presses_.reserve(16); }

    // Front-end side.
    void QueueKey(Key key, bool down) { keyQueue_.push_back({key, down}); }
    void QueuePointer(PointerEvent event) { queue_.push_back(event); }
    void QueueTap(Vector2 screen) {
        QueuePointer({PointerEvent::Kind::Down, screen});
        QueuePointer({PointerEvent::Kind::Up, screen});
    }
    // A press at `from` that moves to `to` and lifts there, all before the next frame.
    void QueueDrag(Vector2 from, Vector2 to) {
        QueuePointer({PointerEvent::Kind::Down, from});
        QueuePointer({PointerEvent::Kind::Move, to});
        QueuePointer({PointerEvent::Kind::Up, to});
    }

    // Engine side: applies the queued events to this frame's state.
    void BeginFrame();

    // Game side.
    bool GetKeyDown(Key key) const { return keyDown_[Index(key)]; }
    bool GetKey(Key key) const { return keyHeld_[Index(key)]; }
    bool GetKeyUp(Key key) const { return keyUp_[Index(key)]; }
    bool GetPointerDown() const { return pointerDown_; }
    bool GetPointer() const { return pointerHeld_; }
    bool GetPointerUp() const { return pointerUp_; }
    Vector2 pointerPosition() const { return pointer_; }
    // Where the pointer went down this frame, in order.
    const std::vector<Vector2>& taps() const { return taps_; }
    // This frame's downs and ups in order, each where it happened (the tap dispatch reads these).
    struct Press {
        bool down;
        Vector2 screen;
    };
    const std::vector<Press>& presses() const { return presses_; }

    // The collider the held press went down on, kept by the tap dispatch so that a press dragged
    // onto another collider taps that one as it lifts.
    Ref<Collider2D> pressedCollider;
    Vector2 pressedAt{};

    // When off, this frame's taps reach no button or collider (front-ends may use it while unfocused).
    bool enabled = true;

private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    struct KeyEvent { Key key; bool down; };

    std::vector<PointerEvent> queue_;
    std::vector<KeyEvent> keyQueue_;
    std::vector<Vector2> taps_;
    std::vector<Press> presses_;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keyDown_{}, keyHeld_{}, keyUp_{};
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    Vector2 pointer_{};
};

}  // namespace engine
