#pragma once

// The waits a Routine can co_await. A wait never ends in the frame it begins in (except
// EndOfFrame, which ends at the end of the current frame): it ends in the first later
// frame, in the routine phase after the updates and tweens, whose clock has reached it.

#include <coroutine>
#include <utility>

#include "engine/Routine.h"
#include "engine/Scheduler.h"

namespace eng {

// Scaled game seconds: shorter at a higher time scale, frozen at time scale 0. Ends in
// the first frame whose scaled time reaches the frame time at the start plus `seconds`.
struct Seconds {
    double seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::RoutineTask* task = h.promise().task;
        task->scheduler->waitScaled(task, seconds);
    }
    void await_resume() const noexcept {}
};

// Real seconds, unaffected by the time scale.
struct RealSeconds {
    double seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::RoutineTask* task = h.promise().task;
        task->scheduler->waitReal(task, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::RoutineTask* task = h.promise().task;
        task->scheduler->waitFrames(task);
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after every update, tween and late update;
// awaited during the end-of-frame phase itself, at the end of the next frame.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::RoutineTask* task = h.promise().task;
        task->scheduler->waitEndOfFrame(task);
    }
    void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds, otherwise checks it once per frame
// in the routine phase and resumes in the first frame it holds.
template <class Predicate>
class Until {
public:
    explicit Until(Predicate predicate) : predicate_(std::move(predicate)) {}

    bool await_ready() { return static_cast<bool>(predicate_()); }
    void await_suspend(Routine::Handle h) noexcept {
        detail::RoutineTask* task = h.promise().task;
        task->scheduler->waitUntil(task, &check, this);
    }
    void await_resume() const noexcept {}

private:
    static bool check(void* self) {
        return static_cast<bool>(static_cast<Until*>(self)->predicate_());
    }

    Predicate predicate_;
};

template <class Predicate>
Until(Predicate) -> Until<Predicate>;

}  // namespace eng
