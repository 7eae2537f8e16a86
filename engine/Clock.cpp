/*
 * Supplies time from the clock installed in the current context, or from one shared system clock
 * when none is. Local time is the UTC moment plus its offset, held in the same type as UTC, so
 * callers must not add the offset again.
 */
#include "engine/Clock.h"

#include <ctime>

#include "engine/Context.h"

namespace eng {

namespace {

SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}

// The clock a game installed, kept in its context.
struct InstalledClock {
    Clock* clock = nullptr;
};

}  // namespace

Clock::WallTime Clock::localNow() const {
    // Read once, so the moment and its offset belong together.
    WallTime utc = now();
    return utc + localOffset(utc);
}

std::int64_t Clock::localTicks() const {
    auto sinceEpoch = std::chrono::duration_cast<
        std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(
        localNow().time_since_epoch());
    // One second after the 1970 epoch gives 621355968000000000 + 10000000 ticks.
    return kTicksAtUnixEpoch + sinceEpoch.count();
}

Clock& Clock::current() {
    Clock* installed = Context::current().get<InstalledClock>().clock;
    return installed ? *installed : systemClock();
}

void Clock::install(Clock* clock) {
    Context::current().get<InstalledClock>().clock = clock;
}

double SystemClock::monotonicSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Clock::WallTime SystemClock::now() const {
    return std::chrono::system_clock::now();
}

std::chrono::seconds SystemClock::localOffset(WallTime at) const {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

ManualClock::ManualClock(WallTime start, std::chrono::seconds offset)
    : start_(start), offset_(offset) {}

Clock::WallTime ManualClock::now() const {
    // Only the summed elapsed time is rounded to the clock's resolution, so many small steps do
    // not each lose a fraction.
    return start_ +
           std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(elapsed_));
}

void ManualClock::advance(double seconds) {
    // Two counters, because setNow zeroes elapsed_ while monotonic_ must never go back.
    elapsed_ += seconds;
    monotonic_ += seconds;
}

}  // namespace eng
