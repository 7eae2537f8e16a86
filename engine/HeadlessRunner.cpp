/*
 * Advances a manual clock and the runtime in lockstep, one fixed frame at a time; runFor and
 * runUntil both work through step().
 */
#include "engine/HeadlessRunner.h"

#include <cmath>

namespace eng {

HeadlessRunner::HeadlessRunner(double framesPerSecond, Clock::WallTime start)
    : frameSeconds_(1.0 / framesPerSecond), clock_(start), installed_(clock_) {}

void HeadlessRunner::step(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i) {
        clock_.advance(frameSeconds_);
        runtime_.step();
    }
}

void HeadlessRunner::runFor(double realSeconds) {
    // The small allowance stops a rounding error in the division from adding a whole extra frame.
    const double frames = std::ceil(realSeconds / frameSeconds_ - Time::kTolerance * 1e3);
    if (frames > 0) step(static_cast<std::uint64_t>(frames));
}

bool HeadlessRunner::runUntil(const std::function<bool()>& done, double maxRealSeconds) {
    const double limit = runtime_.time().unscaledTime() + maxRealSeconds + Time::kTolerance;
    while (!done()) {
        // Tested before stepping, so no frame runs past the limit.
        if (runtime_.time().unscaledTime() + frameSeconds_ > limit) return false;
        step();
    }
    return true;
}

}  // namespace eng
