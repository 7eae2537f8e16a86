/*
 * Keeps the daily reminder going by reusing the notification identifier stored in the profile. A
 * claim builds a fresh reminder, which either replaces the one under that identifier or is sent as
 * a new one whose identifier is then stored.
 */
#include "services/LDNotificationManager.h"

#include <algorithm>

#include "data/LDDataManager.h"
#include "engine/Clock.h"
#include "services/NotificationService.h"

namespace TARN::LUDO {

namespace {

LocalNotification daily(std::chrono::minutes delay, const std::string& title,
                        const std::string& message, const float (&color)[4]) {
    LocalNotification reminder;
    reminder.title = title;
    reminder.message = message;
    reminder.smallIcon = "icon_small";
    reminder.largeIcon = "icon_lager";
    std::copy(std::begin(color), std::end(color), std::begin(reminder.color));
    // The delay serves both as the wait and as the period: with 24 hours, a claim at 10:00 on
    // Monday fires at 10:00 on Tuesday and every 24 hours after that.
    reminder.fireTime = eng::Clock::current().now() + delay;
    reminder.repeatInterval = delay;
    return reminder;
}

}  // namespace

void LDNotificationManager::_RegisterNotificationChannels(const std::string& id,
                                                          const std::string& name,
                                                          const std::string& description) {
    if (Service != nullptr) Service->registerChannel({id, name, description, true});
}

void LDNotificationManager::SendCustomAndroid(std::chrono::minutes delay, const std::string& title,
                                              const std::string& message,
                                              const float (&smallIconColor)[4]) {
    if (Service == nullptr) return;
    const std::int32_t stored = LDDataManager::getIdentifierDaily();
    Service->cancelAllDisplayed();
    const auto channel = Service->channel(kChannelId);
    if (!channel || !channel->enabled)
        _RegisterNotificationChannels(kChannelId, kChannelName, kChannelDescription);
    const LocalNotification reminder = daily(delay, title, message, smallIconColor);
    // This tests the channel as it was before any registration above, so a channel registered just
    // now goes straight to sending.
    if (channel && channel->enabled) {
        const auto status = Service->status(stored);
        if (status == NotificationService::Status::Scheduled ||
            status == NotificationService::Status::Delivered) {
            // Updating under the stored identifier moves the next firing to the new time, where
            // sending again would add a second reminder.
            Service->update(stored, reminder, kChannelId);
            return;
        }
    }
    const std::int32_t id = Service->send(reminder, kChannelId);
    // The profile is written only when the identifier changed; the next claim needs it to find
    // this reminder.
    if (id != stored) LDDataManager::setIdentifierDaily(id);
}

void LDNotify::ConfirmNotification() {
    const float blue[4] = {0, 0, 1, 1};
    LDNotificationManager::SendCustomAndroid(std::chrono::hours(24), kTitle, kMessage, blue);
}

}  // namespace TARN::LUDO
