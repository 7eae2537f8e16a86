/*
 * Tracks two rewards that each need a six-hour wait, and converts local time to and from text,
 * ticks and week bounds. One instance per game context loads both last-claim times from the
 * profile when it is created. The StartDownTime methods turn those times into seconds left, and
 * claimReward checks that stored wait, not the clock, before it records a new claim. Claim times
 * are stored as text, so ToDateTimeText and ParseDateTimeText must keep agreeing on one form.
 */
#include "data/LDTimeManager.h"

#include <charconv>
#include <cstdio>

#include "data/LDDataManager.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Log.h"

namespace TARN::LUDO {

namespace {

using namespace std::chrono;

// A tick is 100 nanoseconds, finer than the microseconds used here.
constexpr std::int64_t kTicksPerMicrosecond = 10;
constexpr std::int64_t kTicksPerSecond = eng::Clock::kTicksPerSecond;
constexpr std::int64_t kTicksAtUnixEpoch = eng::Clock::kTicksAtUnixEpoch;
constexpr double kSixHours = 6 * 3600.0;

// Each game context holds its own instance.
std::unique_ptr<LDTimeManager>& instanceSlot() {
    return eng::Context::current().get<std::unique_ptr<LDTimeManager>>();
}

// Reads a whole number of minDigits..maxDigits digits at pos.
bool readNumber(std::string_view text, std::size_t& pos, int minDigits, int maxDigits, int& out) {
    std::size_t end = pos;
    // Stops at maxDigits even if more digits follow; the surplus then fails at the separator the
    // caller expects next.
    while (end < text.size() && end - pos < static_cast<std::size_t>(maxDigits) &&
           text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end - pos < static_cast<std::size_t>(minDigits)) return false;
    // The result needs no check: the range holds only digits, and the callers ask for four at
    // most, which fit an int.
    std::from_chars(text.data() + pos, text.data() + end, out);
    pos = end;
    return true;
}

bool readChar(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

LDTimeManager::LDTimeManager()
    : _lastRewardSpin(loadLastReward(&LDDataManager::getLastRewardSpin,
                                     &LDDataManager::setLastRewardSpin, "KEY_LAST_REWARD_SPIN")),
      _lastRewardDice(loadLastReward(&LDDataManager::getLastRewardDice,
                                     &LDDataManager::setLastRewardDice, "KEY_LAST_REWARD_DICE")) {}

// Creates the instance on first use, which reads the profile and may write to it when a stored
// time does not parse.
LDTimeManager* LDTimeManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new LDTimeManager());
    return slot.get();
}

// Pointers obtained from getInstance earlier dangle after this; the next call builds a new
// instance from the stored values.
void LDTimeManager::Reset() {
    instanceSlot().reset();
}

LDTimeManager::LocalTime LDTimeManager::loadLastReward(std::string (*read)(),
                                                       void (*write)(std::string_view),
                                                       const char* key) {
    const std::string text = read();
    if (auto moment = ParseDateTimeText(text)) return *moment;
    // Treated as missing: both rewards become ready, as on a fresh install.
    eng::Log::warning(std::string("profile: ") + key + " holds \"" + text.substr(0, 40) +
                      "\", not a date and time; using six hours ago");
    const LocalTime sixHoursAgo = Now() - hours(6);
    write(ToDateTimeText(sixHoursAgo));
    // The text form has no fractions of a second, so the value in memory is cut to match what a
    // later load would read. Rounding down also keeps the claim at least six hours old, so its
    // wait comes out as 0.
    return floor<seconds>(sixHoursAgo);
}

double LDTimeManager::waitUntilSixHoursAfter(LocalTime last) {
    // A claim two hours ago gives -7200 + 21600 = 14400 seconds; once six hours have passed the
    // sum is no longer positive and 0 is returned.
    const double wait = duration<double>(last - Now()).count() + kSixHours;
    return wait > 0 ? wait : 0;
}

void LDTimeManager::StartDownTimeSpin() {
    _timeWaitSpin = waitUntilSixHoursAfter(_lastRewardSpin);
}

void LDTimeManager::StartDownTimeDice() {
    _timeWaitDice = waitUntilSixHoursAfter(_lastRewardDice);
}

// Refuses while any wait is left and then changes nothing. On success the time is set in memory
// and in the profile together. The wait is left at 0; the matching StartDownTime method computes
// the next one from the new time.
bool LDTimeManager::claimReward(double& wait, LocalTime& last, void (*write)(std::string_view)) {
    if (wait > 0) return false;
    wait = 0;
    last = Now();
    write(ToDateTimeText(last));
    return true;
}

bool LDTimeManager::saveNewLastRewardSpin() {
    return claimReward(_timeWaitSpin, _lastRewardSpin, &LDDataManager::setLastRewardSpin);
}

bool LDTimeManager::saveNewLastRewardDice() {
    return claimReward(_timeWaitDice, _lastRewardDice, &LDDataManager::setLastRewardDice);
}

std::string LDTimeManager::FormatTime(std::int64_t hours, std::int64_t minutes,
                                      std::int64_t seconds) {
    auto part = [](std::int64_t v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
    return part(hours) + " : " + part(minutes) + " : " + part(seconds);
}

std::string LDTimeManager::WaitText(double wait) {
    // The casts cut fractions off: 3725.9 gives 1 hour, 125.9 seconds rest, 2 minutes and 5
    // seconds, shown as "01 : 02 : 05".
    const auto h = static_cast<std::int64_t>(wait / 3600);
    const double rest = wait - 3600.0 * static_cast<double>(h);
    const auto m = static_cast<std::int64_t>(rest / 60);
    const auto s = static_cast<std::int64_t>(rest - 60.0 * static_cast<double>(m));
    return FormatTime(h, m, s);
}

void LDTimeManager::CountDownTime() {
    const std::int64_t ticks = LDDataManager::getTicksRewardWeekly();
    // -1 never claimed, 0 expired; other negative values are damage and count as never.
    if (ticks <= 0) return;
    // Takes the time of day of the stored moment and counts on to its midnight: 18:00:00 is second
    // 64800, which leaves 21600.
    const std::int64_t secondsOfDay = (ticks / kTicksPerSecond) % 86400;
    _timeCount = static_cast<double>(86400 - secondsOfDay);
    if (_timeCount <= 0) {
        _timeCount = 0;
        LDDataManager::setTicksRewardWeekly(0);
    }
}

LDTimeManager::LocalTime LDTimeManager::GetFirstDayOfWeek(LocalTime date) {
    // Drops the time of day, then steps back at most six days to reach kFirstDayOfWeek. The result
    // is midnight of the day after that one.
    local_days day = floor<days>(date);
    while (weekday{day} != kFirstDayOfWeek) day -= days{1};
    return LocalTime{day + days{1}};
}

LDTimeManager::LocalTime LDTimeManager::GetLastDayOfWeek(LocalTime date) {
    // This is the start of the last day, not its end, so a comparison with a moment during that
    // day must allow for it.
    return GetFirstDayOfWeek(date) + days{6};
}

std::string LDTimeManager::ToDateTimeText(LocalTime moment) {
    const local_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{floor<seconds>(moment - day)};
    const int hour24 = static_cast<int>(time.hours().count());
    // Hours 0 and 12 both show as 12, and 13 shows as 1; only the AM or PM marker tells the halves
    // of the day apart.
    const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
    char text[40];
    std::snprintf(text, sizeof text, "%u/%u/%04d %d:%02d:%02d %s",
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(date.year()), hour12, static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), hour24 < 12 ? "AM" : "PM");
    return text;
}

// Accepts just the form ToDateTimeText writes, though month, day and hour may also have a leading
// zero. The separators are matched one by one, and the marker must be all that is left, so
// trailing text fails.
std::optional<LDTimeManager::LocalTime> LDTimeManager::ParseDateTimeText(std::string_view text) {
    std::size_t pos = 0;
    int month = 0, day = 0, yearNumber = 0, hour = 0, minute = 0, second = 0;
    if (!readNumber(text, pos, 1, 2, month) || !readChar(text, pos, '/') ||
        !readNumber(text, pos, 1, 2, day) || !readChar(text, pos, '/') ||
        !readNumber(text, pos, 4, 4, yearNumber) || !readChar(text, pos, ' ') ||
        !readNumber(text, pos, 1, 2, hour) || !readChar(text, pos, ':') ||
        !readNumber(text, pos, 2, 2, minute) || !readChar(text, pos, ':') ||
        !readNumber(text, pos, 2, 2, second) || !readChar(text, pos, ' '))
        return std::nullopt;
    const std::string_view marker = text.substr(pos);
    if (marker != "AM" && marker != "PM") return std::nullopt;
    if (hour < 1 || hour > 12 || minute > 59 || second > 59 || yearNumber < 1) return std::nullopt;
    const year_month_day date{year{yearNumber}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // Catches what the digit counts let through, such as month 13 or 2/30.
    if (!date.ok()) return std::nullopt;
    // The remainder turns 12 into 0 before the PM half is added: 12 AM is 0, 12 PM is 12 and 1 PM
    // is 13.
    const int hour24 = hour % 12 + (marker == "PM" ? 12 : 0);
    return LocalTime{local_days{date} + hours{hour24} + minutes{minute} + seconds{second}};
}

LDTimeManager::LocalTime LDTimeManager::Now() {
    return LocalTime{floor<microseconds>(eng::Clock::current().localNow().time_since_epoch())};
}

std::int64_t LDTimeManager::ToTicks(LocalTime moment) {
    // One microsecond after the Unix epoch is kTicksAtUnixEpoch + 10.
    return kTicksAtUnixEpoch + moment.time_since_epoch().count() * kTicksPerMicrosecond;
}

LDTimeManager::LocalTime LDTimeManager::FromTicks(std::int64_t ticks) {
    // The division drops what is smaller than a microsecond, so 15 ticks past the epoch become 1
    // microsecond, and ToTicks would give back 10.
    return LocalTime{microseconds{(ticks - kTicksAtUnixEpoch) / kTicksPerMicrosecond}};
}

}  // namespace TARN::LUDO
