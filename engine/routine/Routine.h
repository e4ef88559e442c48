// Routines: frame-stepped tasks written as C++20 coroutines.
//
//   engine::Routine C_Blink() {
//       for (;;) { Flip(); co_await engine::WaitForSeconds(0.2f); }
//   }
//   StartRoutine(C_Blink());   // the first step runs inside this call
//
// A routine belongs to the component that started it and ends when it finishes, is stopped by its
// handle, or its object is deactivated or destroyed. `co_await NextFrame()` resumes on the next
// frame; `co_await wait` (a WaitForSeconds, reusable and stateless) resumes on the first frame whose
// scaled time is at least the wait's length later; `co_await OtherRoutine()` runs the other routine
// as a step of this one (its first step at once) and goes on when it has finished.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/routine/Coroutine.h"
#include "engine/routine/FramePool.h"

namespace engine {

class Routine {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    // A finished routine hands control back to the routine that awaits it. With symmetric transfer
    // (every native compiler, wasm with tail calls) the hand-over is a jump; without it (wasm for
    // browsers that lack tail calls, LETTERLOFT_NO_SYMMETRIC_TRANSFER) the awaiters resume the
    // other routine themselves: the child's first step runs inside the parent's await_suspend, and
    // a child that finishes in a later frame resumes its parent from its own final suspend.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
#ifdef LETTERLOFT_NO_SYMMETRIC_TRANSFER
        void await_suspend(Handle h) noexcept;
#else
        co::coroutine_handle<> await_suspend(Handle h) noexcept;
#endif
        void await_resume() noexcept {}
    };

    struct promise_type {
        co::coroutine_handle<> continuation;  // the routine that awaits this one, if any
        std::exception_ptr error;
#ifdef LETTERLOFT_NO_SYMMETRIC_TRANSFER
        // True while the parent's await_suspend runs this routine's steps: finishing then returns
        // to it instead of resuming the parent a second time.
        bool steppedByParent = false;
#endif

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* memory, std::size_t size) { detail::FreeRoutineFrame(memory, size); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine inside another runs it as a nested step.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
#ifdef LETTERLOFT_NO_SYMMETRIC_TRANSFER
        // False when the child finished in its first step, so the parent goes straight on.
        bool await_suspend(co::coroutine_handle<> parent) noexcept;
#else
        co::coroutine_handle<> await_suspend(co::coroutine_handle<> parent) noexcept;
#endif
        void await_resume();
    };
    ChildAwaiter operator co_await() & { return ChildAwaiter{handle_}; }
    ChildAwaiter operator co_await() && { return ChildAwaiter{handle_}; }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine so it can be stopped; stale handles are harmless.
struct RoutineHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    explicit operator bool() const { return index != UINT32_MAX; }
};

// Parks the running routine until that many seconds have passed (the awaiters' one way in).
void SuspendForSeconds(float seconds, bool realtime) noexcept;

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// A pause of a fixed number of seconds. Holds no state that changes when it is awaited, so one
// object serves any number of routines. `realtime` counts unscaled real time, for what must go on
// while the game is paused; otherwise the seconds are scaled game time.
template <bool realtime>
class BasicWait {
public:
    explicit BasicWait(float seconds) : seconds_(seconds) {}
    float seconds() const { return seconds_; }

    struct Awaiter {
        float seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(co::coroutine_handle<>) const noexcept { SuspendForSeconds(seconds, realtime); }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{seconds_}; }

private:
    float seconds_;
};

using WaitForSeconds = BasicWait<false>;
using WaitForSecondsRealtime = BasicWait<true>;

}  // namespace engine
