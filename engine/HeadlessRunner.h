#pragma once

#include <cstdint>
#include <functional>

#include "engine/Clock.h"
#include "engine/Runtime.h"

namespace eng {

// Runs a runtime in virtual time: every frame moves a manual clock forward by exactly
// one frame length and steps the runtime, so long sessions take milliseconds and come
// out the same every time. The manual clock is installed while the runner lives.
class HeadlessRunner {
public:
    explicit HeadlessRunner(double framesPerSecond = 30, Clock::WallTime start = Clock::WallTime{});
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    Runtime& runtime() { return runtime_; }
    ManualClock& clock() { return clock_; }
    double frameSeconds() const { return frameSeconds_; }

    void step(std::uint64_t frames = 1);
    // Enough whole frames to cover `realSeconds`.
    void runFor(double realSeconds);
    // Steps until `done` holds after a frame; false if it does not within the limit.
    bool runUntil(const std::function<bool()>& done, double maxRealSeconds);

private:
    double frameSeconds_;
    ManualClock clock_;
    ScopedClock installed_;
    Runtime runtime_;
};

}  // namespace eng
