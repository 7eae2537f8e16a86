/*
 * Checks how game time, real time and fixed steps advance when a headless runner drives frames by
 * hand. Each step moves the runner's own clock by one frame length, so results are exact frame
 * counts and need no waiting. The time scale changes game time and the number of fixed steps per
 * frame, but not real time. The later tests cover the runner itself: its task queue, its run loops
 * and how nested runners take turns as the current one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/HeadlessRunner.h"
#include "engine/MainThreadQueue.h"

namespace {

class Counter : public eng::Behaviour {
public:
    int fixed = 0;
    double fixedDeltaSeen = 0;
    void fixedUpdate() override {
        ++fixed;
        fixedDeltaSeen = runtime().time().deltaTime();
    }
};

TEST(Time, ScaledTimeFollowsTheScaleAndRealTimeDoesNot) {
    eng::HeadlessRunner runner(30);
    eng::Time& time = runner.runtime().time();
    runner.step(30);
    time.setTimeScale(10);
    runner.step(30);
    // 30 frames at scale 1 give 1 s and 30 at scale 10 give 10 s, so 11 s of game time against 2 s
    // of real time.
    EXPECT_NEAR(time.time(), 11.0, 1e-9);
    EXPECT_NEAR(time.unscaledTime(), 2.0, 1e-9);
    EXPECT_NEAR(time.deltaTime(), 10.0 / 30, 1e-12);
    EXPECT_NEAR(time.unscaledDeltaTime(), 1.0 / 30, 1e-12);
    EXPECT_EQ(time.frameCount(), 60u);
    // A negative scale is clamped to zero, so game time can stop but not run backwards.
    time.setTimeScale(-1);
    EXPECT_EQ(time.timeScale(), 0);
}

TEST(Time, FixedStepsCatchUpWithScaledTime) {
    eng::HeadlessRunner runner(30);
    auto* counter = runner.runtime().createObject("c")->add<Counter>();
    runner.step(30);  // one second: fifty 0.02 s steps
    EXPECT_EQ(counter->fixed, 50);
    EXPECT_DOUBLE_EQ(counter->fixedDeltaSeen, 0.02);
    runner.runtime().time().setTimeScale(20);
    runner.step(30);
    // One real second at scale 20 is 20 game seconds, which makes 20 / 0.02 = 1000 further steps.
    EXPECT_EQ(counter->fixed, 50 + 1000);
}

// Fixed time keeps advancing while nothing has a fixed update, so one that joins later,
// or one that goes quiet mid-frame and comes back, sees the steps (frame and time) of one
// that was there all along.
class StepLog : public eng::Behaviour {
public:
    std::vector<std::pair<std::uint64_t, double>> steps;
    // The size never equals -1, so by default the log does not switch itself off.
    int stopAfter = -1;
    void fixedUpdate() override {
        steps.emplace_back(runtime().time().frameCount(), runtime().time().time());
        // Disables itself in the middle of a frame's steps, so the rest of that frame's steps must
        // not reach it.
        if (static_cast<int>(steps.size()) == stopAfter) setEnabled(false);
    }
};

TEST(Time, FixedStepsKeepTheirTimesWhenNothingListensForAWhile) {
    const auto run = [](bool late) {
        eng::HeadlessRunner runner(30);
        runner.runtime().time().setTimeScale(10);
        // Frames 1 to 4 pass without a listener, so the late log's first steps fall in frame 5.
        if (late) runner.step(4);
        auto* log = runner.runtime().createObject("log")->add<StepLog>();
        if (!late) {
            runner.step(10);
            return log->steps;
        }
        log->stopAfter = 25;  // quiet from the middle of the second frame on
        runner.step(5);
        log->setEnabled(true);
        runner.step();
        return log->steps;
    };
    const auto all = run(false);
    const auto late = run(true);
    std::vector<std::pair<std::uint64_t, double>> expected;
    // Rebuilds what the late log should hold from the full one: all of frame 5, frame 6 up to the
    // 25th entry, nothing for 7 to 9, then all of frame 10.
    for (const auto& s : all) {
        if (s.first == 5 || s.first == 10) expected.push_back(s);
        if (s.first == 6 && expected.size() < 25) expected.push_back(s);
    }
    ASSERT_GT(expected.size(), 25u + 15u);  // 16 or 17 steps a frame
    EXPECT_EQ(late, expected);
}

TEST(Time, LongRealFrameIsCappedForGameTimeOnly) {
    eng::HeadlessRunner runner(30);
    runner.clock().advance(5);  // the app was suspended
    runner.step();
    const eng::Time& time = runner.runtime().time();
    // Game time advances by no more than the maximum, while unscaled time below takes the whole 5
    // s plus the frame.
    EXPECT_NEAR(time.deltaTime(), time.maximumDeltaTime(), 1e-12);
    EXPECT_NEAR(time.unscaledTime(), 5 + 1.0 / 30, 1e-9);
}

TEST(Time, RunnerDrainsTheMainThreadQueueOncePerFrame) {
    eng::HeadlessRunner runner(30);
    int ran = 0;
    std::uint64_t ranInFrame = 0;
    eng::MainThreadQueue::main().post([&] {
        ++ran;
        ranInFrame = eng::Time::current().frameCount();
        // Posted while the queue is being drained, so it waits for the next frame. Running it at
        // once would let a task that reposts itself block the frame.
        eng::MainThreadQueue::main().post([&] { ++ran; });
    });
    runner.step();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ranInFrame, 1u);
    runner.step();
    EXPECT_EQ(ran, 2);
}

TEST(Time, RunnerRunsForAndUntilInWholeFrames) {
    eng::HeadlessRunner runner(30);
    runner.runFor(20 * 60);  // a twenty-minute match
    EXPECT_EQ(runner.runtime().time().frameCount(), 36000u);
    const std::uint64_t before = runner.runtime().time().frameCount();
    EXPECT_TRUE(
        runner.runUntil([&] { return runner.runtime().time().frameCount() == before + 7; }, 1));
    // The condition is never met, so the full 0.5 s is used: 15 frames, added to the 7 above.
    EXPECT_FALSE(runner.runUntil([] { return false; }, 0.5));
    EXPECT_EQ(runner.runtime().time().frameCount(), before + 7 + 15);
}

TEST(Time, NestedRunnersEachDriveTheirOwnClockAndPutTheOuterOneBack) {
    eng::HeadlessRunner outer(30);
    {
        eng::HeadlessRunner inner(60);
        EXPECT_EQ(&eng::Runtime::current(), &inner.runtime());
        inner.step();
    }
    // Destroying the inner runner makes the outer runtime and clock current again.
    EXPECT_EQ(&eng::Runtime::current(), &outer.runtime());
    EXPECT_EQ(&eng::Clock::current(), &outer.clock());
    outer.step(3);
    EXPECT_NEAR(outer.runtime().time().unscaledTime(), 0.1, 1e-12);
}

TEST(Time, RealtimeSinceStartupReadsTheInstalledClock) {
    eng::HeadlessRunner runner(30);
    runner.clock().advance(0.25);
    EXPECT_DOUBLE_EQ(runner.runtime().time().realtimeSinceStartup(), 0.25);
    // No frame has been stepped, so the advance shows in the clock reading but not yet in frame
    // time.
    EXPECT_DOUBLE_EQ(runner.runtime().time().unscaledTime(), 0) << "frame time moves per frame";
}

}  // namespace
