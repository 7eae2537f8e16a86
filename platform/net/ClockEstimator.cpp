/*
 * Keeps a short window of ping samples and answers with the one of shortest round trip, or with a
 * remembered offset while the window is empty.
 */
#include "platform/net/ClockEstimator.h"

#include <algorithm>

namespace ludo::net {

void ClockEstimator::addSample(double localSent, double serverTime, double localReceived) {
    double roundTrip = std::max(0.0, localReceived - localSent);
    // Sent at 10.0, received at 10.2, server time 50.0: round trip 0.2, offset 50.1 - 10.2 = 39.9.
    samples_.push_back({serverTime + roundTrip / 2 - localReceived, roundTrip});
    if (samples_.size() > kSamples) samples_.pop_front();
}

const ClockEstimator::Sample* ClockEstimator::best() const {
    auto it = std::min_element(
        samples_.begin(), samples_.end(),
        [](const Sample& a, const Sample& b) { return a.roundTrip < b.roundTrip; });
    return it == samples_.end() ? nullptr : &*it;
}

void ClockEstimator::reset() {
    // Must come before the clear, while offset() still has samples to read.
    lastOffset_ = offset();
    samples_.clear();
}

double ClockEstimator::offset() const {
    const Sample* s = best();
    return s ? s->offset : lastOffset_;
}

double ClockEstimator::roundTrip() const {
    const Sample* s = best();
    return s ? s->roundTrip : 0;
}

}  // namespace ludo::net
