#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace TARN::LUDO {

// A reminder as the platform's local-notification service schedules it.
struct LocalNotification {
    std::string title;
    std::string message;
    std::string smallIcon;
    std::string largeIcon;
    // Red, green, blue, alpha in 0..1.
    float color[4] = {0, 0, 0, 1};
    std::chrono::system_clock::time_point fireTime;
    // Zero: shown once.
    std::chrono::minutes repeatInterval{0};
};

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    bool enabled = true;
};

// The platform's local notifications.
class NotificationService {
public:
    enum class Status { Scheduled, Delivered, Unknown };

    virtual ~NotificationService() = default;
    virtual void cancelAllDisplayed() = 0;
    virtual std::optional<NotificationChannel> channel(const std::string& id) = 0;
    virtual void registerChannel(const NotificationChannel& channel) = 0;
    virtual Status status(std::int32_t id) = 0;
    virtual void update(std::int32_t id, const LocalNotification& notification,
                        const std::string& channelId) = 0;
    // The identifier of the new scheduled notification.
    virtual std::int32_t send(const LocalNotification& notification,
                              const std::string& channelId) = 0;
};

}  // namespace TARN::LUDO
