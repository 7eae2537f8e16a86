#pragma once

#include <deque>

namespace ludo::net {

// Estimates the server clock from ping round trips: the sample with the shortest round
// trip among the recent ones gives the offset, assuming the reply took half of it.
class ClockEstimator {
public:
    // Times in seconds: local clock at sending and receiving, server clock in the reply.
    void addSample(double localSent, double serverTime, double localReceived);
    void reset() { samples_.clear(); }
    bool ready() const { return !samples_.empty(); }
    // Server time minus local time.
    double offset() const;
    double roundTrip() const;

private:
    struct Sample {
        double offset;
        double roundTrip;
    };
    const Sample* best() const;

    static constexpr std::size_t kSamples = 8;
    std::deque<Sample> samples_;
};

}  // namespace ludo::net
