#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace TARN::LUDO {

// The six-hour waits of the lucky spin and the dice spin, their display texts, and the
// day and week arithmetic of the weekly bonus. Everything is device-local time read from
// the engine's clock.
class LDTimeManager {
public:
    // A moment in local time, to the microsecond (enough range for year 1 to 9999).
    using LocalTime = std::chrono::local_time<std::chrono::microseconds>;

    static LDTimeManager* getInstance();
    // Drops the instance; the next getInstance() reads the profile again (tests).
    static void Reset();

    void StartDownTimeSpin();
    void StartDownTimeDice();
    double getSecondDailyGiftTimeWaitSpin() const { return _timeWaitSpin; }
    double getSecondDailyGiftTimeWaitDice() const { return _timeWaitDice; }
    std::string getStringDailyGiftTimeWaitSpin() const { return WaitText(_timeWaitSpin); }
    std::string getStringDailyGiftTimeWaitDice() const { return WaitText(_timeWaitDice); }
    bool saveNewLastRewardSpin();
    bool saveNewLastRewardDice();
    LocalTime getLastRewardSpin() const { return _lastRewardSpin; }
    LocalTime getLastRewardDice() const { return _lastRewardDice; }

    // "hh : mm : ss", each part at least two digits.
    static std::string FormatTime(std::int64_t hours, std::int64_t minutes, std::int64_t seconds);
    // Seconds from the last weekly-bonus claim to the following midnight, into _timeCount.
    void CountDownTime();
    double getTimeCount() const { return _timeCount; }
    static LocalTime GetFirstDayOfWeek(LocalTime date);
    static LocalTime GetLastDayOfWeek(LocalTime date);

    // The one date-time text form of the game, written and parsed everywhere: the United
    // States general form, "12/22/2026 6:04:55 PM". Fractions of a second are dropped.
    static std::string ToDateTimeText(LocalTime moment);
    static std::optional<LocalTime> ParseDateTimeText(std::string_view text);
    // Weeks start on Sunday, as in that form's locale.
    static constexpr std::chrono::weekday kFirstDayOfWeek = std::chrono::Sunday;

    static LocalTime Now();
    // 100-nanosecond ticks since 1 January of year 1, local time.
    static std::int64_t ToTicks(LocalTime moment);
    static LocalTime FromTicks(std::int64_t ticks);

private:
    LDTimeManager();
    static std::string WaitText(double wait);
    static LocalTime loadLastReward(std::string (*read)(), void (*write)(std::string_view),
                                    const char* key);
    static double waitUntilSixHoursAfter(LocalTime last);
    static bool claimReward(double& wait, LocalTime& last, void (*write)(std::string_view));

    LocalTime _lastRewardSpin;
    LocalTime _lastRewardDice;
    double _timeWaitSpin = 0;
    double _timeWaitDice = 0;
    double _timeCount = 0;
};

}  // namespace TARN::LUDO
