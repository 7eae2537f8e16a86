#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace eng {

class Behaviour;
class Scheduler;

namespace detail {
struct RoutineTask;
}

// A timed sequence: a coroutine that the scheduler resumes once per frame when its wait
// is over. Write one as a function returning Routine that co_awaits Seconds, RealSeconds,
// NextFrame, EndOfFrame, Until or another Routine; start it with Behaviour::startRoutine.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle done) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { destroy(); }

    explicit operator bool() const noexcept { return static_cast<bool>(handle_); }
    Handle release() noexcept { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the caller's sequence; the caller goes on in the
    // same frame as the awaited routine ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    Handle await_suspend(Handle caller) const noexcept;
    void await_resume() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    explicit Routine(Handle handle) noexcept : handle_(handle) {}
    void destroy() noexcept {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

namespace detail {

enum class WaitKind : std::uint8_t { None, NextFrame, Scaled, Real, Until, EndOfFrame };

// The scheduler's record of one started routine and what it waits for.
struct RoutineTask {
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost awaited routine, resumed next
    Scheduler* scheduler = nullptr;
    Behaviour* owner = nullptr;
    RoutineTask* prevOfOwner = nullptr;
    RoutineTask* nextOfOwner = nullptr;
    double deadline = 0;
    bool (*until)(void*) = nullptr;
    void* untilContext = nullptr;
    std::uint64_t frame = 0;  // frame in which the current wait began
    std::uint32_t generation = 0;
    WaitKind kind = WaitKind::None;
    bool running = false;
    bool stopRequested = false;
    bool alive = false;
};

}  // namespace detail

inline std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle done) const noexcept {
    promise_type& p = done.promise();
    if (p.continuation) {
        p.task->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

inline Routine::Handle Routine::await_suspend(Handle caller) const noexcept {
    promise_type& child = handle_.promise();
    child.task = caller.promise().task;
    child.continuation = caller;
    child.task->leaf = handle_;
    return handle_;
}

}  // namespace eng
