#pragma once

#include <CLI/CLI.hpp>

#include "server/SettingRange.h"
#include "server/rooms/RoomsOptions.h"

namespace ludo::server {

// The rooms' tunables on the ludo-server command line.
inline void addRoomsOptions(CLI::App& app, RoomsOptions& options) {
    app.add_option("--heartbeat-timeout", options.heartbeatTimeoutSeconds,
                   "seconds of silence before a rooms connection is dropped")
        ->capture_default_str()
        ->check(settingRange(0.1, 3600));
    app.add_option("--empty-room-ttl", options.emptyRoomTtlSeconds,
                   "seconds a room with only inactive members is kept")
        ->capture_default_str()
        ->check(settingRange(0, 86400));
    app.add_option("--rooms-rate-limit", options.rateLimitPerSecond,
                   "messages per second per rooms connection")
        ->capture_default_str()
        ->check(settingRange(0.1, 1e9));
    app.add_option("--rooms-rate-burst", options.rateBurst,
                   "burst of messages per rooms connection")
        ->capture_default_str()
        ->check(settingRange(1, 1e9));
}

}  // namespace ludo::server
