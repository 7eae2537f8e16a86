/*
 * Keeps reminders and channels as two JSON objects in the settings store, both keyed by channel
 * id, and shows reminders as they fall due. No copy is held in memory: each operation parses the
 * stored text, and a change writes the whole object back. Both send and update go through
 * schedule, which puts the entry in place; tick later finds it due, calls the presenter if the
 * channel allows it, and then erases the entry or moves it to its next time.
 */
#include "services/DesktopNotifications.h"

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/SettingsStore.h"

namespace TARN::LUDO {

namespace {

using Json = nlohmann::json;
using std::chrono::system_clock;

constexpr const char* kScheduleKey = "DESKTOP_NOTIFY_SCHEDULE";
constexpr const char* kChannelsKey = "DESKTOP_NOTIFY_CHANNELS";
constexpr const char* kNextIdKey = "DESKTOP_NOTIFY_NEXT_ID";

// Text that does not parse, or parses to another JSON type than the fallback's, gives the
// fallback, so callers that pass an object can rely on getting one.
Json read(const eng::SettingsStore& store, const char* key, Json fallback) {
    Json json = Json::parse(store.getString(key), nullptr, false);
    return json.is_discarded() || json.type() != fallback.type() ? fallback : json;
}

void write(eng::SettingsStore& store, const char* key, const Json& json) {
    store.setString(key, json.dump());
    store.save();
}

std::int64_t unixSeconds(system_clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
}

// The local day of a time, as a day count.
std::int64_t localDay(system_clock::time_point at) {
    // Adding the offset first makes the day change at local midnight: 23:30 UTC with an offset of
    // two hours counts as the next day. The floor keeps times before the epoch on the right day,
    // where a cast would round toward zero.
    const auto local = at + eng::Clock::current().localOffset(at);
    return std::chrono::floor<std::chrono::days>(local.time_since_epoch()).count();
}

}  // namespace

DesktopNotifications::DesktopNotifications(eng::SettingsStore& store, Presenter presenter)
    : store_(store), presenter_(std::move(presenter)) {}

std::optional<NotificationChannel> DesktopNotifications::channel(const std::string& id) {
    const Json channels = read(store_, kChannelsKey, Json::object());
    if (!channels.contains(id) || !channels[id].is_object()) return std::nullopt;
    const Json& c = channels[id];
    return NotificationChannel{id, c.value("name", ""), c.value("description", ""),
                               c.value("enabled", true)};
}

void DesktopNotifications::registerChannel(const NotificationChannel& channel) {
    Json channels = read(store_, kChannelsKey, Json::object());
    // Replaces the whole entry, so an enabled state set earlier gives way to the one passed in.
    channels[channel.id] = {
        {"name", channel.name}, {"description", channel.description}, {"enabled", channel.enabled}};
    write(store_, kChannelsKey, channels);
}

void DesktopNotifications::setChannelEnabled(const std::string& id, bool enabled) {
    Json channels = read(store_, kChannelsKey, Json::object());
    if (!channels.contains(id)) return;
    channels[id]["enabled"] = enabled;
    write(store_, kChannelsKey, channels);
}

NotificationService::Status DesktopNotifications::status(std::int32_t id) {
    const Json schedules = read(store_, kScheduleKey, Json::object());
    for (const auto& [channel, entry] : schedules.items()) {
        if (entry.value("id", 0) != id) continue;
        // Delivered is seen only on repeating reminders: tick erases the others once they are due,
        // and they then read as Unknown.
        return entry.value("delivered", false) ? Status::Delivered : Status::Scheduled;
    }
    return Status::Unknown;
}

void DesktopNotifications::schedule(std::int32_t id, const LocalNotification& notification,
                                    const std::string& channelId, bool delivered) {
    Json schedules = read(store_, kScheduleKey, Json::object());
    // A reminder with the identifier elsewhere moves to this channel.
    for (auto it = schedules.begin(); it != schedules.end();)
        it = it.value().value("id", 0) == id ? schedules.erase(it) : std::next(it);
    const std::int64_t lastShownDay =
        schedules.contains(channelId) ? schedules[channelId].value("lastShownDay", -1) : -1;
    schedules[channelId] = {{"id", id},
                            {"title", notification.title},
                            {"message", notification.message},
                            {"fireTime", unixSeconds(notification.fireTime)},
                            {"repeatMinutes", notification.repeatInterval.count()},
                            {"delivered", delivered},
                            {"lastShownDay", lastShownDay}};
    write(store_, kScheduleKey, schedules);
}

void DesktopNotifications::update(std::int32_t id, const LocalNotification& notification,
                                  const std::string& channelId) {
    schedule(id, notification, channelId, false);
}

std::int32_t DesktopNotifications::send(const LocalNotification& notification,
                                        const std::string& channelId) {
    const std::int32_t id = store_.getInt(kNextIdKey, 1);
    // The counter is raised before schedule, whose write saves the store with both changes.
    store_.setInt(kNextIdKey, id + 1);
    schedule(id, notification, channelId, false);
    return id;
}

std::optional<system_clock::time_point> DesktopNotifications::nextShowing() const {
    const Json schedules = read(store_, kScheduleKey, Json::object());
    std::optional<system_clock::time_point> next;
    for (const auto& [channel, entry] : schedules.items()) {
        const system_clock::time_point at{std::chrono::seconds(entry.value("fireTime", 0LL))};
        if (!next || at < *next) next = at;
    }
    return next;
}

void DesktopNotifications::tick() {
    if (!store_.hasKey(kScheduleKey)) return;
    const auto now = eng::Clock::current().now();
    Json schedules = read(store_, kScheduleKey, Json::object());
    bool changed = false;
    for (auto it = schedules.begin(); it != schedules.end();) {
        Json& entry = it.value();
        const system_clock::time_point due{std::chrono::seconds(entry.value("fireTime", 0LL))};
        if (now < due) {
            ++it;
            continue;
        }
        changed = true;
        const auto c = channel(it.key());
        // A channel never registered counts as enabled. A disabled one still has its reminder
        // advanced or erased below, so nothing piles up to show when it is turned on again.
        const bool enabled = !c || c->enabled;
        if (enabled && entry.value("lastShownDay", -1LL) != localDay(now)) {
            presenter_(entry.value("title", ""), entry.value("message", ""));
            entry["lastShownDay"] = localDay(now);
        }
        entry["delivered"] = true;
        const std::chrono::minutes repeat{entry.value("repeatMinutes", 0LL)};
        // A one-off reminder ends here, which also keeps a zero interval out of the division
        // below.
        if (repeat.count() <= 0) {
            it = schedules.erase(it);
            continue;
        }
        // The next showing after now: repeats missed while the game was closed are not
        // shown one after another.
        const auto missed = (now - due) / repeat + 1;
        // Due 10:00, every 60 minutes, now 12:30: 150 / 60 gives 2, plus 1 is 3, so the next time
        // is 13:00. At exactly 13:00 it would be 14:00, so the result is later than now.
        entry["fireTime"] = unixSeconds(due + missed * repeat);
        ++it;
    }
    // The object read before the loop replaces the stored one, so the presenter must not schedule
    // reminders itself: they would be lost.
    if (changed) write(store_, kScheduleKey, schedules);
}

}  // namespace TARN::LUDO
