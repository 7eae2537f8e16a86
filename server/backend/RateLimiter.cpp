#include "server/backend/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace ludo::server {

RateLimiter::RateLimiter(double rate, double burst)
    : rate_(std::max(rate, 1e-6)), burst_(std::max(burst, 1.0)) {}

int RateLimiter::acquire(const std::string& caller, double now) {
    forgetIdle(now);
    auto [it, inserted] = buckets_.try_emplace(caller, Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!inserted) {
        bucket.tokens = std::min(burst_, bucket.tokens + (now - bucket.updated) * rate_);
        bucket.updated = std::max(bucket.updated, now);
    }
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0;
    }
    double wait = (1.0 - bucket.tokens) / rate_;
    return std::max(1, static_cast<int>(std::ceil(wait)));
}

void RateLimiter::forgetIdle(double now) {
    // A bucket that has refilled completely is the same as no bucket; dropping those keeps
    // the map as small as the set of recently active callers.
    double refill = burst_ / rate_;
    if (now - lastSweep_ < std::max(refill, 1.0)) return;
    lastSweep_ = now;
    std::erase_if(buckets_, [&](const auto& entry) {
        return entry.second.tokens + (now - entry.second.updated) * rate_ >= burst_;
    });
}

}  // namespace ludo::server
