/*
 * Advances a runtime's clocks: beginFrame() sets real and scaled time for the frame, then
 * nextFixedStep() lets fixed time catch up with scaled time in equal steps.
 */
#include "engine/Time.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Runtime.h"

namespace eng {

double Time::realtimeSinceStartup() const {
    return Clock::current().monotonicSeconds() - startMonotonic_;
}

Time& Time::current() {
    return Runtime::current().time();
}

void Time::begin(double monotonicSeconds) {
    startMonotonic_ = monotonicSeconds;
}

void Time::beginFrame(double monotonicSeconds) {
    ++frameCount_;
    const double now = monotonicSeconds - startMonotonic_;
    unscaledDeltaTime_ = std::max(0.0, now - unscaledTime_);
    unscaledTime_ = now;
    // A 1 s hitch at scale 2 adds min(1, 1/3) * 2 = 0.67 s here, while unscaled time gets the full
    // second.
    deltaTime_ = std::min(unscaledDeltaTime_, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
}

bool Time::nextFixedStep() {
    // With time at 0.05 and steps of 0.02, steps run to 0.02 and 0.04; the remaining 0.01 carries
    // over.
    if (fixedDeltaTime_ <= 0 || fixedTime_ + fixedDeltaTime_ > time_ + kTolerance) {
        inFixedStep_ = false;
        return false;
    }
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
}

void Time::finishFixedSteps() {
    if (fixedDeltaTime_ > 0) {
        while (fixedTime_ + fixedDeltaTime_ <= time_ + kTolerance) fixedTime_ += fixedDeltaTime_;
    }
    inFixedStep_ = false;
}

}  // namespace eng
