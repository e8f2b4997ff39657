#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

// A resumable routine: a coroutine that waits scaled seconds between its steps.
//
//   Routine poll() { while (!ready()) co_await WaitSeconds{0.5f}; show(); }
//   startRoutine(poll());
//
// The engine resumes it on the main thread once its wait has run out; a routine
// ends with its owning component.
class Routine {
public:
    struct promise_type {
        float wait = 0;       // seconds asked for by the last co_await
        bool waiting = false; // a wait is pending
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool done() const { return !handle_ || handle_.done(); }
    // Runs to the next wait; returns the seconds it asked to wait.
    float resume() {
        handle_.promise().waiting = false;
        handle_.resume();
        return handle_.promise().waiting ? handle_.promise().wait : 0.0f;
    }

private:
    Handle handle_;
};

// co_await WaitSeconds{s}: resume after s seconds of scaled time (0: the next frame).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = seconds;
        h.promise().waiting = true;
    }
    void await_resume() const noexcept {}
};

} // namespace eng
