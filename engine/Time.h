#pragma once

#include <cstdint>

namespace eng {

// Frame time of a Runtime. Scaled time runs at timeScale() times real time and drives
// game waits, tweens and fixed steps; unscaled time is real time from the Clock.
class Time {
public:
    // Scaled seconds since the runtime began, as of the current frame (the fixed-step
    // time inside fixedUpdate).
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    // Scaled length of the current frame (the fixed step inside fixedUpdate).
    double deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Real seconds since the runtime began, read from the clock now (not per frame).
    double realtimeSinceStartup() const;

    double timeScale() const { return timeScale_; }
    // Takes effect from the next frame; negative values count as 0.
    void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

    double fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(double seconds) { fixedDeltaTime_ = seconds; }
    // A real frame longer than this (a hitch, a suspended app) counts as this long.
    double maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(double seconds) { maximumDeltaTime_ = seconds; }

    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // The time of the current runtime.
    static Time& current();

    // Waits and tweens of a frame compare against time with this tolerance, so that
    // a sum of frame lengths that should equal a duration never misses by rounding.
    static constexpr double kTolerance = 1e-7;

private:
    friend class Runtime;
    friend class Scheduler;
    friend class TweenManager;

    void begin(double monotonicSeconds);
    void beginFrame(double monotonicSeconds);
    // Advances the fixed clock by one step while scaled time is ahead of it; false (and
    // out of the fixed step) once it has caught up.
    bool nextFixedStep();
    // Takes every remaining step of the frame at once and leaves the fixed step.
    void finishFixedSteps();

    double startMonotonic_ = 0;
    double time_ = 0;
    double deltaTime_ = 0;
    double unscaledTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double timeScale_ = 1;
    double fixedDeltaTime_ = 0.02;
    double fixedTime_ = 0;
    double maximumDeltaTime_ = 1.0 / 3.0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace eng
