/*
 * Checks that local ticks are counted from year one with the local offset added, that a manual
 * clock moves only when told to, and that a guard makes its clock current just for its own
 * lifetime.
 */
#include "engine/Clock.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

TEST(Clock, LocalTicksCountFromYearOneInLocalTime) {
    // 2026-12-22 18:00:00 UTC, local time two hours ahead.
    eng::ManualClock clock(sys_days{year{2026} / 12 / 22} + hours{18}, hours{2});
    // Days from 0001-01-01 to 2026-12-22, then 20:00 local.
    const std::int64_t days =
        (sys_days{year{2026} / 12 / 22} - sys_days{year{1970} / 1 / 1}).count() + 719162;
    EXPECT_EQ(clock.localTicks(), (days * 86400 + 20 * 3600) * 10'000'000LL);
}

TEST(Clock, ManualClockAdvancesMonotonicAndWallTimeTogether) {
    eng::ManualClock clock(sys_days{year{2026} / 1 / 1});
    clock.advance(1.5);
    EXPECT_DOUBLE_EQ(clock.monotonicSeconds(), 1.5);
    EXPECT_EQ(clock.now(), sys_days{year{2026} / 1 / 1} + milliseconds{1500});
    // Setting the date moves only wall time; the monotonic reading stays at 1.5, so a changed date
    // does not disturb intervals measured with it.
    clock.setNow(sys_days{year{2027} / 1 / 1});
    EXPECT_EQ(clock.now(), sys_days{year{2027} / 1 / 1});
    EXPECT_DOUBLE_EQ(clock.monotonicSeconds(), 1.5);
}

TEST(Clock, InstalledClockIsCurrentUntilTheGuardEnds) {
    eng::ManualClock clock;
    {
        eng::ScopedClock guard(clock);
        EXPECT_EQ(&eng::Clock::current(), &clock);
    }
    EXPECT_NE(&eng::Clock::current(), &clock);
}

}  // namespace
