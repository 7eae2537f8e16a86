#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace TARN::LUDO {

// The analytics service as the game uses it: a readiness check, then counting events with
// one integer parameter each.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Answers on the main thread, later: whether the service can collect.
    virtual void checkDependencies(std::function<void(bool available)> done) = 0;
    virtual void setCollectionEnabled(bool enabled) = 0;
    virtual void logEvent(const std::string& name, const std::string& parameter,
                          std::int32_t value) = 0;
};

}  // namespace TARN::LUDO
