#pragma once

#include <string>
#include <unordered_map>

namespace ludo::server {

// A token bucket per caller: `rate` requests per second sustained, `burst` at once.
// Time is passed in (seconds, any origin), so tests drive it by hand.
class RateLimiter {
public:
    RateLimiter(double rate, double burst);

    // Takes one token for the caller. Returns 0 when allowed, otherwise the whole number
    // of seconds (at least 1) after which a request would be allowed.
    int acquire(const std::string& caller, double now);

    std::size_t trackedCallers() const { return buckets_.size(); }

private:
    struct Bucket {
        double tokens;
        double updated;
    };

    void forgetIdle(double now);

    double rate_;
    double burst_;
    std::unordered_map<std::string, Bucket> buckets_;
    double lastSweep_ = 0;
};

}  // namespace ludo::server
