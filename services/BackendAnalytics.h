#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>

#include "platform/backend/BackendClient.h"
#include "services/AnalyticsService.h"

namespace eng {
class MainThreadQueue;
}

namespace TARN::LUDO {

// Analytics sent to the cloud backend (which keeps only daily counts per event). Events
// wait in a bounded queue (the oldest are dropped past kMaxQueued) and leave in batches:
// when kBatchSize have gathered or kSendInterval has passed since the last send, at most
// one request at a time, and only while the client is logged in. A batch that reached no
// server goes back to the front of the queue. Time is the engine clock's, so tests run
// it virtually.
class BackendAnalytics final : public AnalyticsService {
public:
    static constexpr std::size_t kBatchSize = 50;
    static constexpr std::size_t kMaxQueued = 500;
    static constexpr std::chrono::seconds kSendInterval{30};

    // The client is not owned and must outlive this object.
    BackendAnalytics(ludo::backend::BackendClient& client, eng::MainThreadQueue& queue);

    void checkDependencies(std::function<void(bool available)> done) override;
    void setCollectionEnabled(bool enabled) override;
    void logEvent(const std::string& name, const std::string& parameter,
                  std::int32_t value) override;

    // Sends what waits when a batch is due; called with each event and once a frame.
    void tick();

    std::size_t queued() const { return events_.size(); }
    std::size_t dropped() const { return dropped_; }

private:
    void send();

    ludo::backend::BackendClient& client_;
    eng::MainThreadQueue& queue_;
    bool enabled_ = false;
    bool inFlight_ = false;
    std::deque<ludo::backend::AnalyticsEvent> events_;
    std::size_t dropped_ = 0;
    std::chrono::system_clock::time_point lastSend_{};
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace TARN::LUDO
