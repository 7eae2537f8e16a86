/*
 * Drives coroutines from one wait to the next. start() takes a task from the pool and hands it to
 * run(), which resumes the coroutine and then either finishes the task or leaves it suspended with
 * a recorded wait; resumeDue() and resumeEndOfFrame() later bring it back to run(). A finished
 * task stays in active_ as dead until compact() recycles it after a resumeDue() pass, so indices
 * stay valid during a walk. A task whose code is executing is only marked for stopping, and run()
 * ends it once control returns.
 */
#include "engine/Scheduler.h"

#include "engine/Behaviour.h"

namespace eng {

using detail::RoutineTask;
using detail::WaitKind;

Scheduler::~Scheduler() {
    stopEverything();
}

RoutineHandle Scheduler::start(Behaviour* owner, Routine routine) {
    const Routine::Handle root = routine.release();
    if (!root) return {};
    RoutineTask* task;
    if (free_.empty()) {
        task = &pool_.emplace_back();
    } else {
        task = free_.back();
        free_.pop_back();
    }
    task->root = root;
    task->leaf = root;
    task->scheduler = this;
    task->owner = owner;
    task->kind = WaitKind::None;
    task->running = false;
    task->stopRequested = false;
    task->alive = true;
    task->prevOfOwner = nullptr;
    task->nextOfOwner = nullptr;
    root.promise().task = task;
    if (owner != nullptr) {
        task->nextOfOwner = owner->routines_;
        if (owner->routines_ != nullptr) owner->routines_->prevOfOwner = task;
        owner->routines_ = task;
    }
    active_.push_back(task);
    ++running_;
    // Taken before run(), because the routine may already end there. If its body throws, run()
    // rethrows and the caller gets no handle.
    const RoutineHandle handle(task, task->generation);
    run(task);
    return handle;
}

void Scheduler::stop(RoutineHandle handle) {
    if (!handle.running()) return;
    RoutineTask* task = handle.task_;
    // A coroutine frame must not be destroyed while its code executes, so a routine that stops
    // itself is only flagged.
    if (task->running) {
        task->stopRequested = true;
    } else {
        finish(task);
    }
}

void Scheduler::stopAll(Behaviour* owner) {
    // Finishing a task runs the destructors in its frame, which may stop others of the
    // same owner, so the walk restarts from the head after each one. A running task ends
    // when it next suspends; it is let go of now, since the owner may not outlive it.
    while (RoutineTask* task = owner->routines_) {
        if (task->running) {
            task->stopRequested = true;
            unlink(task);
        } else {
            finish(task);
        }
    }
}

void Scheduler::stopEverything() {
    // Walks by index and rereads the size, since destructors run by finish() may start routines
    // and so grow active_.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        RoutineTask* task = active_[i];
        if (!task->alive) continue;
        if (task->running) {
            task->stopRequested = true;
            unlink(task);
        } else {
            finish(task);
        }
    }
}

bool Scheduler::due(const RoutineTask& task) const {
    // Even a wait of zero seconds begun in frame 10 is not due before frame 11.
    if (time_.frameCount() <= task.frame) return false;
    switch (task.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Scaled:
            return time_.time_ + Time::kTolerance >= task.deadline;
        case WaitKind::Real:
            return time_.unscaledTime_ + Time::kTolerance >= task.deadline;
        case WaitKind::Until:
            return task.until(task.untilContext);
        case WaitKind::None:
        case WaitKind::EndOfFrame:
            break;
    }
    return false;
}

void Scheduler::resumeDue() {
    // Routines started during this pass sit past `count` and wait at least a frame.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask* task = active_[i];
        if (task->alive && !task->running && due(*task)) run(task);
    }
    if (dead_ > 0) compact();
}

void Scheduler::resumeEndOfFrame() {
    // A routine that waits for the end of the frame again during this pass lands in the other
    // vector, so it runs next frame and the loop's vector does not change.
    endOfFrameRunning_.swap(endOfFrame_);
    try {
        for (const Pending& pending : endOfFrameRunning_) {
            RoutineTask* task = pending.task;
            // An entry recorded at generation 4 is skipped if its task was stopped, recycled to
            // generation 5 and reused.
            if (task->alive && task->generation == pending.generation && !task->running &&
                task->kind == WaitKind::EndOfFrame) {
                run(task);
            }
        }
    } catch (...) {
        endOfFrameRunning_.clear();
        throw;
    }
    endOfFrameRunning_.clear();
}

void Scheduler::run(RoutineTask* task) {
    task->kind = WaitKind::None;
    task->running = true;
    ++resuming_;
    task->leaf.resume();
    --resuming_;
    task->running = false;
    if (task->root.done() || task->stopRequested) {
        // Copied out because finish() destroys the promise that holds it; rethrown only once the
        // bookkeeping is complete.
        const std::exception_ptr error = task->root.done() ? task->root.promise().error : nullptr;
        finish(task);
        if (error) std::rethrow_exception(error);
    } else if (task->kind == WaitKind::None) {
        // Suspended on an awaitable that is not one of ours: treat it as a frame wait.
        waitFrames(task);
    }
}

void Scheduler::finish(RoutineTask* task) {
    unlink(task);
    task->alive = false;
    --running_;
    ++dead_;
    const Routine::Handle root = task->root;
    task->root = {};
    task->leaf = {};
    // Runs the destructors in the frame. The task is already unlinked and dead, so a stopAll() or
    // stopEverything() called from them passes it by.
    root.destroy();
}

void Scheduler::unlink(RoutineTask* task) {
    Behaviour* owner = task->owner;
    if (owner == nullptr) return;
    if (task->prevOfOwner != nullptr) {
        task->prevOfOwner->nextOfOwner = task->nextOfOwner;
    } else {
        owner->routines_ = task->nextOfOwner;
    }
    if (task->nextOfOwner != nullptr) task->nextOfOwner->prevOfOwner = task->prevOfOwner;
    task->prevOfOwner = nullptr;
    task->nextOfOwner = nullptr;
    task->owner = nullptr;
}

void Scheduler::compact() {
    std::size_t kept = 0;
    // Closes the gaps in place and keeps the order: A, dead B, C becomes A, C, and B goes to free_
    // with a new generation.
    for (RoutineTask* task : active_) {
        if (task->alive) {
            active_[kept++] = task;
        } else {
            ++task->generation;
            free_.push_back(task);
        }
    }
    active_.resize(kept);
    dead_ = 0;
}

}  // namespace eng
