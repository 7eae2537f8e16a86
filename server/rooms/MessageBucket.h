#pragma once

#include <algorithm>

namespace ludo::server {

// Token bucket of one connection: `burst` messages at once, refilled at `perSecond`. Named
// apart from the backend's RateLimiter, which shares the namespace and the program.
class MessageBucket {
public:
    MessageBucket(double perSecond, double burst, double now)
        : perSecond_(perSecond), burst_(burst), tokens_(burst), last_(now) {}

    bool allow(double now) {
        tokens_ = std::min(burst_, tokens_ + (now - last_) * perSecond_);
        last_ = now;
        if (tokens_ < 1) return false;
        tokens_ -= 1;
        return true;
    }

private:
    double perSecond_;
    double burst_;
    double tokens_;
    double last_;
};

}  // namespace ludo::server
