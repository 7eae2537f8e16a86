#pragma once

#include <cstdint>

#include "engine/Routine.h"

namespace eng {

// Names one started routine so that it can be stopped; stays safe to use after the
// routine has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool running() const { return task_ && task_->alive && task_->generation == generation_; }
    explicit operator bool() const { return running(); }

private:
    friend class Scheduler;
    RoutineHandle(detail::RoutineTask* task, std::uint32_t generation)
        : task_(task), generation_(generation) {}

    detail::RoutineTask* task_ = nullptr;
    std::uint32_t generation_ = 0;
};

}  // namespace eng
