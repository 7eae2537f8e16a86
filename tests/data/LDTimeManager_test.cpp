/*
 * Tests the reward timers, date texts and week arithmetic against a clock that the tests move by
 * hand. A reward's last moment is stored as text; StartDownTimeSpin() and StartDownTimeDice() turn
 * it into a remaining wait, which the getters then report, so a test has to call them again after
 * moving the clock. Saving a new reward succeeds only once the six hours have passed. The weekly
 * claim works separately, from a stored tick count.
 */
#include "data/LDTimeManager.h"

#include <gtest/gtest.h>

#include "../engine/LogCapture.h"
#include "ProfileFixture.h"

namespace {

using namespace std::chrono;
using TARN::LUDO::LDDataManager;
using TARN::LUDO::LDTimeManager;
using Local = LDTimeManager::LocalTime;

Local at(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    return Local{local_days{year{y} / m / d} + hours{h} + minutes{min} + seconds{s}};
}

using LDTimeManagerTest = ProfileFixture;

TEST_F(LDTimeManagerTest, NowIsLocalTimeFromTheEngineClock) {
    // The fixture's clock: 17:00:30 UTC, one hour ahead.
    EXPECT_EQ(LDTimeManager::Now(), at(2026, 12, 23, 18, 0, 30));
    EXPECT_EQ(LDTimeManager::ToTicks(LDTimeManager::Now()), eng::Clock::current().localTicks());
    const std::int64_t ticks = 639'000'000'000'000'123LL;
    // The round trip drops the last decimal digit of the tick count: ...123 comes back as ...120,
    // hence the 3.
    EXPECT_EQ(LDTimeManager::ToTicks(LDTimeManager::FromTicks(ticks)), ticks - 3);
    EXPECT_EQ(LDTimeManager::ToTicks(at(1, 1, 1)), 0);
}

TEST_F(LDTimeManagerTest, FreshInstallHasBothRewardsReadyAndASpinStartsASixHourWait) {
    auto* time = LDTimeManager::getInstance();
    // The default is six hours before the fixture's local time of 18:00:30, which makes the wait
    // exactly zero on a fresh profile.
    EXPECT_EQ(LDDataManager::getLastRewardSpin(), "12/23/2026 12:00:30 PM");
    time->StartDownTimeSpin();
    time->StartDownTimeDice();
    EXPECT_EQ(time->getSecondDailyGiftTimeWaitSpin(), 0);
    EXPECT_EQ(time->getSecondDailyGiftTimeWaitDice(), 0);
    EXPECT_EQ(time->getStringDailyGiftTimeWaitSpin(), "00 : 00 : 00");

    // The quarter second shows that the running instance counts from the full moment. The stored
    // text keeps whole seconds only, and counting from it would give 21599.75 and "05 : 59 : 59".
    clock_.advance(0.25);
    ASSERT_TRUE(time->saveNewLastRewardSpin());
    time->StartDownTimeSpin();
    time->StartDownTimeDice();
    EXPECT_DOUBLE_EQ(time->getSecondDailyGiftTimeWaitSpin(), 6 * 3600.0);
    EXPECT_EQ(time->getStringDailyGiftTimeWaitSpin(), "06 : 00 : 00");
    EXPECT_EQ(time->getSecondDailyGiftTimeWaitDice(), 0);
    EXPECT_EQ(LDDataManager::getLastRewardSpin(), "12/23/2026 6:00:30 PM");

    // Taking it again while the wait runs changes nothing.
    clock_.advance(3600);
    time->StartDownTimeSpin();
    EXPECT_EQ(time->getStringDailyGiftTimeWaitSpin(), "05 : 00 : 00");
    EXPECT_FALSE(time->saveNewLastRewardSpin());
    EXPECT_EQ(LDDataManager::getLastRewardSpin(), "12/23/2026 6:00:30 PM");

    // A new run reads the stored moment back; five hours later the spin is ready again.
    newRun();
    // One hour passed before the new run, so these five complete the six. The stored text lacks
    // the quarter second, so the wait is already slightly overdue, yet it reads as 0 and not as a
    // negative number.
    clock_.advance(5 * 3600);
    time = LDTimeManager::getInstance();
    time->StartDownTimeSpin();
    EXPECT_EQ(time->getSecondDailyGiftTimeWaitSpin(), 0);
    EXPECT_TRUE(time->saveNewLastRewardSpin());
    EXPECT_TRUE(time->saveNewLastRewardDice());
    EXPECT_EQ(LDDataManager::getLastRewardDice(), "12/24/2026 12:00:30 AM");
}

TEST_F(LDTimeManagerTest, WaitTextsTruncateEachPart) {
    const struct {
        double wait;
        const char* text;
    } cases[] = {
        {3725.5, "01 : 02 : 05"}, {59.9, "00 : 00 : 59"},     {0, "00 : 00 : 00"},
        {36000, "10 : 00 : 00"},  {21599.99, "05 : 59 : 59"}, {100 * 3600.0 + 61, "100 : 01 : 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        // The wait is six hours after the last spin, so place the spin accordingly.
        LDDataManager::setLastRewardSpin(LDTimeManager::ToDateTimeText(
            LDTimeManager::Now() - hours(6) + seconds(static_cast<int>(c.wait))));
        // Reset after the new moment is stored, so that the next instance starts from this case's
        // spin.
        LDTimeManager::Reset();
        auto* time = LDTimeManager::getInstance();
        const double fraction = c.wait - static_cast<int>(c.wait);
        clock_.advance(-fraction);
        time->StartDownTimeSpin();
        // Puts the clock back for the next case. The getters still report the wait from before
        // this step, since only StartDownTimeSpin() recomputes it.
        clock_.advance(fraction);
        EXPECT_NEAR(time->getSecondDailyGiftTimeWaitSpin(), c.wait, 1e-6);
        EXPECT_EQ(time->getStringDailyGiftTimeWaitSpin(), c.text);
    }
    EXPECT_EQ(LDTimeManager::FormatTime(9, 10, 0), "09 : 10 : 00");
}

TEST_F(LDTimeManagerTest, DateTimeTextHasOneFormThatReadsBack) {
    const struct {
        Local moment;
        const char* text;
    } cases[] = {
        {at(2026, 12, 22, 18, 4, 55), "12/22/2026 6:04:55 PM"},
        {at(2027, 1, 1, 0, 0, 0), "1/1/2027 12:00:00 AM"},
        {at(2027, 1, 1, 12, 0, 9), "1/1/2027 12:00:09 PM"},
        {at(2028, 2, 29, 11, 59, 59), "2/29/2028 11:59:59 AM"},
        {at(1, 1, 1, 1, 2, 3), "1/1/0001 1:02:03 AM"},
    };
    // Month, day and hour are unpadded, minutes and seconds have two digits and the year four.
    // Hour 0 is written as 12 AM and hour 12 as 12 PM.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LDTimeManager::ToDateTimeText(c.moment), c.text);
        EXPECT_EQ(LDTimeManager::ParseDateTimeText(c.text), c.moment);
    }
    EXPECT_EQ(LDTimeManager::ToDateTimeText(at(2026, 5, 6, 7, 8, 9) + milliseconds(999)),
              "5/6/2026 7:08:09 AM");
    // Parsing accepts just the written form: a trailing space, a one-digit minute, a lowercase pm,
    // a 24-hour time or a day missing from the calendar, such as February 29 in 2026, gives
    // nullopt.
    for (const char* bad : {"", "null", "13/1/2026 1:00:00 PM", "2/29/2026 1:00:00 PM",
                            "12/22/2026 18:04:55", "12/22/2026 0:04:55 AM", "12/22/2026 6:4:55 PM",
                            "12/22/2026 6:04:55 PM ", "12/22/26 6:04:55 PM", "22.12.2026 18:04:55",
                            "12/22/2026 6:04:60 PM", "12/22/2026 6:04:55 pm"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(LDTimeManager::ParseDateTimeText(bad), std::nullopt);
    }
}

TEST_F(LDTimeManagerTest, StoredMomentThatDoesNotParseCountsAsMissing) {
    storeRaw(LDDataManager::KEY_LAST_REWARD_DICE, "22.12.2026 18:04:55");
    LogCapture capture;
    auto* time = LDTimeManager::getInstance();
    time->StartDownTimeDice();
    EXPECT_EQ(time->getSecondDailyGiftTimeWaitDice(), 0);
    // The unreadable text is replaced on disk by the fresh-install default, six hours before now,
    // and one log line names the key.
    EXPECT_EQ(onDisk(LDDataManager::KEY_LAST_REWARD_DICE), "12/23/2026 12:00:30 PM");
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].message.find("KEY_LAST_REWARD_DICE"), std::string::npos);
}

TEST_F(LDTimeManagerTest, WeekStartsTheDayAfterSunday) {
    const struct {
        Local date;
        Local first;
    } cases[] = {
        {at(2026, 12, 23, 18, 0, 30), at(2026, 12, 21)},   // Wednesday
        {at(2026, 12, 21), at(2026, 12, 21)},              // Monday
        {at(2026, 12, 26, 23, 59, 59), at(2026, 12, 21)},  // Saturday
        {at(2026, 12, 27, 10), at(2026, 12, 28)},          // Sunday: the next day
        {at(2027, 1, 2), at(2026, 12, 28)},                // across the year
        {at(2026, 3, 5), at(2026, 3, 2)},                  // the fifth of a month
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LDTimeManager::ToDateTimeText(c.date));
        // Both results are midnights, whatever the time of day passed in: Wednesday 18:00:30 gives
        // Monday the 21st and Sunday the 27th, each at 00:00.
        EXPECT_EQ(LDTimeManager::GetFirstDayOfWeek(c.date), c.first);
        EXPECT_EQ(LDTimeManager::GetLastDayOfWeek(c.date), c.first + days(6));
    }
}

TEST_F(LDTimeManagerTest, ClaimCountdownRunsToTheFollowingMidnight) {
    auto* time = LDTimeManager::getInstance();
    // Zero and negative ticks mean no claim was made: the countdown is 0 and the stored value
    // stays as it was.
    for (std::int64_t never : {-1LL, 0LL, -5LL}) {
        LDDataManager::setTicksRewardWeekly(never);
        time->CountDownTime();
        EXPECT_EQ(time->getTimeCount(), 0);
        EXPECT_EQ(LDDataManager::getTicksRewardWeekly(), never);
    }
    // The nine extra ticks must not disturb the whole-second result, 86400 - 64830 = 21570.
    LDDataManager::setTicksRewardWeekly(LDTimeManager::ToTicks(at(2026, 12, 23, 18, 0, 30)) + 9);
    time->CountDownTime();
    EXPECT_EQ(time->getTimeCount(), 86400 - (18 * 3600 + 30));
    // A claim exactly at midnight counts a full day, not zero. The clock still reads 18:00:30, so
    // the countdown is measured from the stored claim and not from now.
    LDDataManager::setTicksRewardWeekly(LDTimeManager::ToTicks(at(2026, 12, 23)));
    time->CountDownTime();
    EXPECT_EQ(time->getTimeCount(), 86400);
}

}  // namespace
