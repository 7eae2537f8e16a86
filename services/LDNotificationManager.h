#pragma once

#include <chrono>
#include <string>

#include "engine/Context.h"

namespace TARN::LUDO {

class NotificationService;

// The daily reminder: at most one is scheduled; each claim replaces it, so it shows one
// day after the last claim and then daily.
class LDNotificationManager {
public:
    static constexpr const char* kChannelId = "CHANNEL_NOTIFY_DAILY";
    static constexpr const char* kChannelName = "Daily Channel";
    static constexpr const char* kChannelDescription = "Reminder notification to play game!!!";

    // The platform's service (not owned); without one nothing is scheduled.
    static inline eng::PerGame<NotificationService*> Service{nullptr};

    static void SendCustomAndroid(std::chrono::minutes delay, const std::string& title,
                                  const std::string& message, const float (&smallIconColor)[4]);
    static void _RegisterNotificationChannels(const std::string& id, const std::string& name,
                                              const std::string& description);
};

// The reminder the weekly-bonus claim schedules.
class LDNotify {
public:
    static constexpr const char* kTitle = "Dicevale";
    static constexpr const char* kMessage = "Did you receive today's gift?";
    static void ConfirmNotification();
};

}  // namespace TARN::LUDO
