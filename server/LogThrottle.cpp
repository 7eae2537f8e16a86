/*
 * Under one lock, lets a line through if it is the first or the interval has passed, and otherwise
 * counts it.
 */
#include "server/LogThrottle.h"

namespace ludo::server {

bool LogThrottle::allow(std::uint64_t& suppressed) {
    std::lock_guard lock(mutex_);
    auto now = std::chrono::steady_clock::now();
    if (logged_ && now - last_ < interval_) {
        ++held_;
        return false;
    }
    logged_ = true;
    last_ = now;
    suppressed = held_;
    held_ = 0;
    return true;
}

}  // namespace ludo::server
