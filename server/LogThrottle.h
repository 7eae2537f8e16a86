#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

namespace ludo::server {

// Lets one log line of a kind through per interval and counts the ones held back, so a
// failure that repeats thousands of times a second cannot fill the disk.
class LogThrottle {
public:
    explicit LogThrottle(std::chrono::steady_clock::duration interval) : interval_(interval) {}

    // True when a line may be written now; `suppressed` is then the number held back since
    // the last line.
    bool allow(std::uint64_t& suppressed);

private:
    std::chrono::steady_clock::duration interval_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point last_{};
    bool logged_ = false;
    std::uint64_t held_ = 0;
};

}  // namespace ludo::server
