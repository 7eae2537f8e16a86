/*
 * Buffers analytics events in memory and hands them to the backend client in batches. A new event
 * ends in tick, which decides whether a batch is due, and send takes that batch out of the queue.
 * Replies and posted work can arrive after this object is gone, so their callbacks hold a weak
 * pointer to alive_ and do nothing once it has expired.
 */
#include "services/BackendAnalytics.h"

#include <algorithm>
#include <vector>

#include "engine/Clock.h"
#include "engine/MainThreadQueue.h"

namespace TARN::LUDO {

using namespace ludo::backend;

BackendAnalytics::BackendAnalytics(BackendClient& client, eng::MainThreadQueue& queue)
    : client_(client), queue_(queue) {}

void BackendAnalytics::checkDependencies(std::function<void(bool available)> done) {
    // The backend is the whole dependency; whether it answers is the sending's concern.
    queue_.post([alive = std::weak_ptr<int>(alive_), done = std::move(done)] {
        if (alive.lock() && done) done(true);
    });
}

void BackendAnalytics::setCollectionEnabled(bool enabled) {
    // The first batch of a collection waits like any other.
    if (enabled && !enabled_) lastSend_ = eng::Clock::current().now();
    enabled_ = enabled;
    // Events still waiting are discarded without counting in dropped_; a batch already sent is not
    // taken back.
    if (!enabled) events_.clear();
}

void BackendAnalytics::logEvent(const std::string& name, const std::string& parameter,
                                std::int32_t value) {
    if (!enabled_) return;
    if (events_.size() == kMaxQueued) {
        events_.pop_front();
        ++dropped_;
    }
    events_.push_back({name, parameter, value});
    tick();
}

void BackendAnalytics::tick() {
    if (!enabled_ || inFlight_ || events_.empty() || !client_.loggedIn()) return;
    const auto now = eng::Clock::current().now();
    // Either condition is enough: 50 events leave at once, while 12 wait until 30 seconds have
    // passed since lastSend_.
    if (events_.size() < kBatchSize && now - lastSend_ < kSendInterval) return;
    lastSend_ = now;
    send();
}

void BackendAnalytics::send() {
    const std::size_t count = std::min(events_.size(), kBatchSize);
    auto batch =
        std::make_shared<std::vector<AnalyticsEvent>>(events_.begin(), events_.begin() + count);
    events_.erase(events_.begin(), events_.begin() + count);
    inFlight_ = true;
    client_.logAnalytics(*batch, [this, alive = std::weak_ptr<int>(alive_),
                                  batch](const BackendResult<Done>& result) {
        if (!alive.lock()) return;
        inFlight_ = false;
        // A nonzero HTTP status means a server answered, so a refused batch is given up rather
        // than sent again.
        if (result.ok() || result.error().httpStatus != 0 || !enabled_) return;
        // No server answered: the batch waits again, ahead of newer events, within the bound.
        const std::size_t room = kMaxQueued - std::min(kMaxQueued, events_.size());
        // With 480 events queued and a batch of 50 there is room for 20: the newest 20 return and
        // 30 count as dropped.
        const std::size_t keep = std::min(room, batch->size());
        dropped_ += batch->size() - keep;
        events_.insert(events_.begin(), batch->end() - static_cast<std::ptrdiff_t>(keep),
                       batch->end());
    });
}

}  // namespace TARN::LUDO
