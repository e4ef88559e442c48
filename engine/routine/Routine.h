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

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        co::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        co::coroutine_handle<> continuation;  // the routine that awaits this one, if any
        std::exception_ptr error;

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
        co::coroutine_handle<> await_suspend(co::coroutine_handle<> parent) noexcept;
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
