#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/Routine.h"
#include "engine/RoutineHandle.h"
#include "engine/Time.h"

namespace eng {

// Runs the routines of one runtime. Tasks live in a pool and are reused, and waits are
// plain records in them, so the steady state allocates nothing per frame or per wait.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait. The owner (may be null) stops its
    // routines when it is deactivated or destroyed.
    RoutineHandle start(Behaviour* owner, Routine routine);
    // Destroys the routine's frames; a routine that stops itself ends at its next wait.
    void stop(RoutineHandle handle);
    void stopAll(Behaviour* owner);
    void stopEverything();

    // Frame phases: resume what is due after the updates, then what waits for the end
    // of the frame.
    void resumeDue();
    void resumeEndOfFrame();

    std::size_t runningCount() const { return running_; }
    // True while some routine's code is executing.
    bool resuming() const { return resuming_ > 0; }

    // Called by the wait awaiters.
    void waitFrames(detail::RoutineTask* task) {
        task->kind = detail::WaitKind::NextFrame;
        task->frame = time_.frameCount();
    }
    void waitScaled(detail::RoutineTask* task, double seconds) {
        task->kind = detail::WaitKind::Scaled;
        task->frame = time_.frameCount();
        task->deadline = time_.time_ + seconds;
    }
    void waitReal(detail::RoutineTask* task, double seconds) {
        task->kind = detail::WaitKind::Real;
        task->frame = time_.frameCount();
        task->deadline = time_.unscaledTime_ + seconds;
    }
    void waitUntil(detail::RoutineTask* task, bool (*check)(void*), void* context) {
        task->kind = detail::WaitKind::Until;
        task->frame = time_.frameCount();
        task->until = check;
        task->untilContext = context;
    }
    void waitEndOfFrame(detail::RoutineTask* task) {
        task->kind = detail::WaitKind::EndOfFrame;
        endOfFrame_.push_back({task, task->generation});
    }

private:
    struct Pending {
        detail::RoutineTask* task;
        std::uint32_t generation;
    };

    bool due(const detail::RoutineTask& task) const;
    void run(detail::RoutineTask* task);
    void finish(detail::RoutineTask* task);
    void unlink(detail::RoutineTask* task);
    void compact();

    const Time& time_;
    std::deque<detail::RoutineTask> pool_;
    std::vector<detail::RoutineTask*> free_;
    std::vector<detail::RoutineTask*> active_;
    std::vector<Pending> endOfFrame_;
    std::vector<Pending> endOfFrameRunning_;
    std::size_t running_ = 0;
    std::size_t dead_ = 0;
    int resuming_ = 0;
};

}  // namespace eng
