/*
 * Drives coroutine routines through a headless runtime and checks the exact frame in which each
 * wait ends. A routine runs at once inside startRoutine up to its first wait; after that, stepping
 * the runner resumes it. Host writes "what@frame" entries, so one log shows both order and timing
 * next to update and lateUpdate. Other tests cover ownership: stopping a routine, or deactivating
 * or destroying its object, must free the coroutine frames, which FrameSentinel counts. Most tests
 * use 30 frames a second, so 0.1 s is three frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/HeadlessRunner.h"
#include "engine/Wait.h"

namespace {

using eng::EndOfFrame;
using eng::NextFrame;
using eng::RealSeconds;
using eng::Routine;
using eng::Seconds;
using eng::Until;
using testing::ElementsAre;

// Counts destroyed routine frames: a local of this type dies with its frame.
struct FrameSentinel {
    // Not owned: the counter must outlive the coroutine frame that holds the sentinel.
    int* destroyed;
    ~FrameSentinel() { ++*destroyed; }
};

// Owns the routines under test and logs its own update and lateUpdate as markers for the phases of
// a frame.
class Host : public eng::Behaviour {
public:
    std::vector<std::string> log;
    std::uint64_t frame() const { return runtime().time().frameCount(); }
    void note(const std::string& what) { log.push_back(what + "@" + std::to_string(frame())); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
};

class Routines : public testing::Test {
protected:
    eng::Runtime& rt() { return runner.runtime(); }
    Host* makeHost() { return rt().createObject("host")->add<Host>(); }

    eng::HeadlessRunner runner{30};
};

// The coroutine frame keeps a copy of the pointer, so the target must stay alive until the wait is
// over.
Routine waitScaled(std::uint64_t* resumedAt, double seconds) {
    co_await Seconds(seconds);
    *resumedAt = eng::Time::current().frameCount();
}

Routine waitReal(std::uint64_t* resumedAt, double seconds) {
    co_await RealSeconds(seconds);
    *resumedAt = eng::Time::current().frameCount();
}

// The resume frame is the wait divided by the scaled frame time, rounded up, and at least 1. At 30
// fps and scale 2 a frame lasts 1/15 s, so 0.5 s takes 7.5 frames and ends on the 8th. A wait of
// 1/3 s takes exactly 10, and rounding error must not make it 11. A real-time wait ignores the
// scale: one second at scale 10 still takes 30 frames.
TEST_F(Routines, WaitsEndOnTheFirstFrameWhoseClockReachesThem) {
    struct Case {
        double fps;
        double scale;
        double seconds;
        bool real;
        std::uint64_t frame;  // frame of the resume, counted from the frame of the start
    };
    const Case cases[] = {
        {30, 1, 0.5, false, 15},  {30, 1, 1.0 / 3, false, 10}, {30, 2, 0.5, false, 8},
        {30, 3, 1.0, false, 10},  {30, 10, 1.0, false, 3},     {30, 20, 0.5, false, 1},
        {30, 1, 0, false, 1},     {60, 1, 0.15, false, 9},     {30, 10, 1.0, true, 30},
        {30, 1, 0.49, false, 15}, {30, 1, 0.501, false, 16},   {60, 20, 0.1, false, 1},
    };
    for (const Case& c : cases) {
        eng::HeadlessRunner local(c.fps);
        local.runtime().time().setTimeScale(c.scale);
        // Starting at frame 3 tells a wait counted from its own start from one counted from frame
        // 0.
        local.step(3);
        std::uint64_t resumedAt = 0;
        auto* host = local.runtime().createObject("h")->add<Host>();
        host->startRoutine(c.real ? waitReal(&resumedAt, c.seconds)
                                  : waitScaled(&resumedAt, c.seconds));
        // Longer than the slowest case, which needs 30 frames.
        local.step(40);
        EXPECT_EQ(resumedAt, 3 + c.frame)
            << c.fps << " fps, scale " << c.scale << ", " << c.seconds << (c.real ? " real" : "");
    }
}

TEST_F(Routines, ScaledWaitStretchesWhenTheScaleDropsMidway) {
    std::uint64_t resumedAt = 0;
    makeHost()->startRoutine(waitScaled(&resumedAt, 1.0));
    runner.step(15);  // half a second at scale 1
    rt().time().setTimeScale(0.5);
    // The half second left now passes at 1/60 s a frame, so it takes 30 frames: 29 are not enough,
    // and the next one, frame 45, ends the wait.
    runner.step(29);
    EXPECT_EQ(resumedAt, 0u);
    runner.step();
    EXPECT_EQ(resumedAt, 45u);
    rt().time().setTimeScale(0);
    std::uint64_t frozen = 0;
    makeHost()->startRoutine(waitScaled(&frozen, 0.01));
    runner.step(100);
    EXPECT_EQ(frozen, 0u) << "time scale 0 freezes scaled waits";
}

// Fixes the order within a frame: update, then NextFrame waits, then lateUpdate, then EndOfFrame
// waits.
TEST_F(Routines, PhasesOfAFrame) {
    Host* host = makeHost();
    auto body = [](Host* h) -> Routine {
        h->note("begin");
        co_await NextFrame();
        h->note("next");
        co_await EndOfFrame();
        h->note("end");
        // Awaited during the end phase of frame 2, this waits for the end of frame 3 and does not
        // resume in the same phase.
        co_await EndOfFrame();
        h->note("end again");
    };
    runner.step();
    // Drops the entries of frame 1, so the log opens with the routine.
    host->log.clear();
    host->startRoutine(body(host));
    runner.step(2);
    EXPECT_THAT(host->log, ElementsAre("begin@1", "update@2", "next@2", "late@2", "end@2",
                                       "update@3", "late@3", "end again@3"));
}

TEST_F(Routines, UntilGoesOnAtOnceOrInTheFirstFrameTheConditionHolds) {
    Host* host = makeHost();
    bool ready = true;
    auto body = [](Host* h, bool* flag) -> Routine {
        // The flag is already true, so this goes on without waiting and "first" is logged at frame
        // 0.
        co_await Until([flag] { return *flag; });
        h->note("first");
        *flag = false;
        co_await Until([flag] { return *flag; });
        h->note("second");
    };
    host->startRoutine(body(host, &ready));
    runner.step(5);
    // Set between frames 5 and 6, so frame 6 is the first to see it.
    ready = true;
    runner.step(3);
    EXPECT_THAT(host->log, testing::Contains("first@0"));
    EXPECT_THAT(host->log, testing::Contains("second@6"));
}

TEST_F(Routines, NestedRoutinesRunInsideTheCallerAndReturnToIt) {
    Host* host = makeHost();
    auto inner = [](Host* h) -> Routine {
        h->note("inner");
        co_await Seconds(0.1);
        h->note("inner done");
    };
    // The captured inner lives in the closure, not in the coroutine frame, and the second call
    // reads it at frame 3, so outer must outlive the routine.
    auto outer = [inner](Host* h) -> Routine {
        co_await inner(h);
        h->note("outer");
        co_await inner(h);
        h->note("outer done");
    };
    host->startRoutine(outer(host));
    runner.step(10);
    std::vector<std::string> routine;
    for (const auto& e : host->log) {
        // rfind(prefix, 0) == 0 means "starts with"; this leaves out the entries of update and
        // lateUpdate.
        if (e.rfind("update", 0) != 0 && e.rfind("late", 0) != 0) routine.push_back(e);
    }
    EXPECT_THAT(routine, ElementsAre("inner@0", "inner done@3", "outer@3", "inner@3",
                                     "inner done@6", "outer done@6"));
}

TEST_F(Routines, StopDestroysTheFramesOfTheRoutineAndOfWhatItAwaits) {
    Host* host = makeHost();
    int destroyed = 0;
    int resumed = 0;
    auto inner = [](int* d, int* r) -> Routine {
        FrameSentinel guard{d};
        co_await Seconds(1);
        ++*r;
    };
    auto outer = [inner](int* d, int* r) -> Routine {
        FrameSentinel guard{d};
        co_await inner(d, r);
        ++*r;
    };
    const eng::RoutineHandle a = host->startRoutine(outer(&destroyed, &resumed));
    const eng::RoutineHandle b = host->startRoutine(outer(&destroyed, &resumed));
    EXPECT_TRUE(a.running());
    host->stopRoutine(a);
    EXPECT_FALSE(a.running());
    EXPECT_TRUE(b.running());
    // Two for one stop: the outer frame and the inner one it was awaiting. The second routine
    // keeps running until stopAllRoutines brings the count to 4.
    EXPECT_EQ(destroyed, 2);
    host->stopAllRoutines();
    EXPECT_EQ(destroyed, 4);
    EXPECT_FALSE(host->hasRoutines());
    // 60 frames are two seconds, well past the one-second wait, so a surviving routine would have
    // shown itself.
    runner.step(60);
    EXPECT_EQ(resumed, 0);
    host->stopRoutine(a);  // stale handle: harmless
    EXPECT_EQ(rt().scheduler().runningCount(), 0u);
}

TEST_F(Routines, DeactivatedOrDestroyedOwnerNeverResumes) {
    Host* hidden = makeHost();
    Host* doomed = makeHost();
    Host* disabled = makeHost();
    int destroyed = 0;
    int resumed = 0;
    auto body = [](int* d, int* r) -> Routine {
        FrameSentinel guard{d};
        co_await Seconds(0.1);
        ++*r;
    };
    hidden->startRoutine(body(&destroyed, &resumed));
    doomed->startRoutine(body(&destroyed, &resumed));
    disabled->startRoutine(body(&destroyed, &resumed));
    hidden->gameObject()->setActive(false);
    // Deactivating the object frees its routine at once, before any step.
    EXPECT_EQ(destroyed, 1);
    doomed->gameObject()->destroy();
    disabled->setEnabled(false);  // a disabled behaviour keeps its routines
    runner.step(10);
    // Three for different reasons: hidden was deactivated, doomed was destroyed, and disabled ran
    // to its end, which is the single resume.
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(resumed, 1);
    // Activating the object again doesn't bring the old routine back, but a new one can be
    // started.
    hidden->gameObject()->setActive(true);
    runner.step(10);
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(hidden->startRoutine(body(&destroyed, &resumed)).running());
    hidden->gameObject()->setActive(false);
    EXPECT_FALSE(hidden->startRoutine(body(&destroyed, &resumed)).running())
        << "nothing starts on an inactive object";
}

TEST_F(Routines, RoutineThatStopsItselfEndsAtItsNextWait) {
    Host* host = makeHost();
    int destroyed = 0;
    auto body = [](Host* h, int* d) -> Routine {
        FrameSentinel guard{d};
        co_await NextFrame();
        // The routine is on the stack here, so its frame can't be destroyed yet: it runs on to the
        // next co_await and ends there, with its locals destroyed once.
        h->stopAllRoutines();
        h->note("after stop");
        co_await NextFrame();
        h->note("never");
    };
    host->startRoutine(body(host, &destroyed));
    runner.step(3);
    EXPECT_THAT(host->log, testing::Contains("after stop@1"));
    EXPECT_THAT(host->log, testing::Not(testing::Contains(testing::StartsWith("never"))));
    EXPECT_EQ(destroyed, 1);
}

TEST_F(Routines, RoutineStartedWhileAnotherResumesRunsAtOnceAndThenOnItsOwnWaits) {
    Host* host = makeHost();
    auto child = [](Host* h) -> Routine {
        h->note("child");
        co_await Seconds(0.1);
        h->note("child later");
    };
    auto parent = [child](Host* h) -> Routine {
        co_await NextFrame();
        // The child runs inside this call up to its first wait, so it logs before the parent does.
        // Its 0.1 s count from frame 1 and end at frame 4.
        h->startRoutine(child(h));
        h->note("parent");
        co_await NextFrame();
        h->note("parent later");
    };
    host->startRoutine(parent(host));
    runner.step(5);
    std::vector<std::string> routine;
    for (const auto& e : host->log) {
        if (e.rfind("update", 0) != 0 && e.rfind("late", 0) != 0) routine.push_back(e);
    }
    EXPECT_THAT(routine, ElementsAre("child@1", "parent@1", "parent later@2", "child later@4"));
}

TEST_F(Routines, ManyRoutinesStartingAndEndingEachFrameKeepTheirOwnTiming) {
    Host* host = makeHost();
    // Sized up front, because the routines keep pointers to its elements and growth would
    // invalidate them.
    std::vector<std::uint64_t> ends(50, 0);
    auto body = [](std::uint64_t* end, int frames) -> Routine {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        *end = eng::Time::current().frameCount();
    };
    // Routine i starts at frame i and waits i % 7 frames: number 9 waits 2 and ends at frame 11,
    // while number 7 waits for none and ends inside startRoutine.
    for (int i = 0; i < 50; ++i) {
        host->startRoutine(body(&ends[static_cast<std::size_t>(i)], i % 7));
        runner.step();
    }
    runner.step(10);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(ends[static_cast<std::size_t>(i)], static_cast<std::uint64_t>(i + i % 7)) << i;
    }
}

// An exception surfaces at the co_await of the awaiting routine, which may catch it. With no
// awaiter it leaves through runner.step, and the failed routine is still removed from the
// scheduler.
TEST_F(Routines, ExceptionsReachTheAwaiterAndThenTheFrame) {
    Host* host = makeHost();
    auto failing = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    auto catching = [failing](Host* h) -> Routine {
        try {
            co_await failing();
        } catch (const std::runtime_error&) {
            h->note("caught");
        }
    };
    host->startRoutine(catching(host));
    runner.step();
    EXPECT_THAT(host->log, testing::Contains("caught@1"));
    host->startRoutine(failing());
    EXPECT_THROW(runner.step(), std::runtime_error);
    EXPECT_EQ(rt().scheduler().runningCount(), 0u);
}

}  // namespace
