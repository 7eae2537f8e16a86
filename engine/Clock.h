#pragma once

#include <chrono>
#include <cstdint>

namespace eng {

// The one source of time for the engine and the game. Nothing else reads the wall clock,
// so tests and the headless runner can drive time by hand.
class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;

    // Seconds since an arbitrary origin; never goes backwards.
    virtual double monotonicSeconds() const = 0;
    // The current moment in UTC.
    virtual WallTime now() const = 0;
    // How far local time is ahead of UTC at the given moment.
    virtual std::chrono::seconds localOffset(WallTime at) const = 0;

    // Local time of day and date, as a moment shifted by the local offset.
    WallTime localNow() const;
    // 100-nanosecond intervals since 1 January of year 1, 00:00 local time.
    std::int64_t localTicks() const;

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    // Ticks at 1 January 1970: days from year 1 to 1970 in the proleptic Gregorian calendar.
    static constexpr std::int64_t kTicksAtUnixEpoch = 719162LL * 86400 * kTicksPerSecond;

    // The clock everything in the current context uses; the system clock until a test or
    // a runner installs another.
    static Clock& current();
    // Installs a clock (not owned) in the current context or, with nullptr, the system
    // clock again.
    static void install(Clock* clock);
};

// The real clock of the machine.
class SystemClock final : public Clock {
public:
    double monotonicSeconds() const override;
    WallTime now() const override;
    std::chrono::seconds localOffset(WallTime at) const override;
};

// A clock moved by hand, for tests and virtual-time runs.
class ManualClock final : public Clock {
public:
    explicit ManualClock(WallTime start = WallTime{}, std::chrono::seconds offset = {});

    double monotonicSeconds() const override { return monotonic_; }
    WallTime now() const override;
    std::chrono::seconds localOffset(WallTime) const override { return offset_; }

    // Moves both the monotonic and the wall time forward.
    void advance(double seconds);
    void setNow(WallTime moment) {
        start_ = moment;
        elapsed_ = 0;
    }
    void setLocalOffset(std::chrono::seconds offset) { offset_ = offset; }

private:
    WallTime start_;
    double elapsed_ = 0;
    double monotonic_ = 0;
    std::chrono::seconds offset_;
};

// Installs a clock for the lifetime of the guard (tests), then puts back the one before,
// so guards nest.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) : previous_(&Clock::current()) { Clock::install(&clock); }
    ~ScopedClock() { Clock::install(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

}  // namespace eng
