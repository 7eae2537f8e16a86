#pragma once

#include <functional>
#include <optional>
#include <string>

#include "services/NotificationService.h"

namespace eng {
class SettingsStore;
}

namespace TARN::LUDO {

// Local notifications of the desktop game: the schedule lives in the settings store, so a
// reminder due while the game was closed shows at the next start, and a restart never
// shows it again. One reminder per channel is scheduled at a time (a new one replaces
// it), and a channel shows at most one reminder per local day, however many repeats fell
// due. Showing is the presenter's (the desktop's notification service).
class DesktopNotifications final : public NotificationService {
public:
    // Shows a reminder; false when the desktop refused it (it counts as shown anyway: a
    // reminder is not worth a retry loop).
    using Presenter = std::function<bool(const std::string& title, const std::string& message)>;

    DesktopNotifications(eng::SettingsStore& store, Presenter presenter);

    void cancelAllDisplayed() override {}
    std::optional<NotificationChannel> channel(const std::string& id) override;
    void registerChannel(const NotificationChannel& channel) override;
    Status status(std::int32_t id) override;
    void update(std::int32_t id, const LocalNotification& notification,
                const std::string& channelId) override;
    std::int32_t send(const LocalNotification& notification, const std::string& channelId) override;

    // The player turns a channel off or on.
    void setChannelEnabled(const std::string& id, bool enabled);
    // Shows what fell due; call once a frame (cheap when nothing is due).
    void tick();

    // The pending reminder's next showing, if one is scheduled.
    std::optional<std::chrono::system_clock::time_point> nextShowing() const;

private:
    void schedule(std::int32_t id, const LocalNotification& notification,
                  const std::string& channelId, bool delivered);

    eng::SettingsStore& store_;
    Presenter presenter_;
};

}  // namespace TARN::LUDO
