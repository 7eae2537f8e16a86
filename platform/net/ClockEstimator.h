#pragma once

#include <deque>

namespace ludo::net {

// Estimates the server clock from ping round trips: the sample with the shortest round
// trip among the recent ones gives the offset, assuming the reply took half of it.
class ClockEstimator {
public:
    // Times in seconds: local clock at sending and receiving, server clock in the reply.
    void addSample(double localSent, double serverTime, double localReceived);
    // Forgets the samples (a new connection starts), keeping the last offset until the
    // next sample, so the estimate does not jump while a connection is being made again.
    void reset();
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
    double lastOffset_ = 0;
};

}  // namespace ludo::net
