#include <gtest/gtest.h>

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
    EXPECT_NEAR(time.time(), 11.0, 1e-9);
    EXPECT_NEAR(time.unscaledTime(), 2.0, 1e-9);
    EXPECT_NEAR(time.deltaTime(), 10.0 / 30, 1e-12);
    EXPECT_NEAR(time.unscaledDeltaTime(), 1.0 / 30, 1e-12);
    EXPECT_EQ(time.frameCount(), 60u);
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
    EXPECT_EQ(counter->fixed, 50 + 1000);
}

TEST(Time, LongRealFrameIsCappedForGameTimeOnly) {
    eng::HeadlessRunner runner(30);
    runner.clock().advance(5);  // the app was suspended
    runner.step();
    const eng::Time& time = runner.runtime().time();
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
    EXPECT_EQ(&eng::Runtime::current(), &outer.runtime());
    EXPECT_EQ(&eng::Clock::current(), &outer.clock());
    outer.step(3);
    EXPECT_NEAR(outer.runtime().time().unscaledTime(), 0.1, 1e-12);
}

TEST(Time, RealtimeSinceStartupReadsTheInstalledClock) {
    eng::HeadlessRunner runner(30);
    runner.clock().advance(0.25);
    EXPECT_DOUBLE_EQ(runner.runtime().time().realtimeSinceStartup(), 0.25);
    EXPECT_DOUBLE_EQ(runner.runtime().time().unscaledTime(), 0) << "frame time moves per frame";
}

}  // namespace
