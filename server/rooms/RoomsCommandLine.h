#pragma once

#include <CLI/CLI.hpp>

#include <stdexcept>
#include <string>

#include "server/rooms/RoomsOptions.h"

namespace ludo::server {

// The rooms' tunables on the ludo-server command line.
inline void addRoomsOptions(CLI::App& app, RoomsOptions& options) {
    app.add_option("--heartbeat-timeout", options.heartbeatTimeoutSeconds,
                   "seconds of silence before a rooms connection is dropped")
        ->capture_default_str();
    app.add_option("--empty-room-ttl", options.emptyRoomTtlSeconds,
                   "seconds a room with only inactive members is kept")
        ->capture_default_str();
    app.add_option("--rooms-rate-limit", options.rateLimitPerSecond,
                   "messages per second per rooms connection")
        ->capture_default_str();
    app.add_option("--rooms-rate-burst", options.rateBurst,
                   "burst of messages per rooms connection")
        ->capture_default_str();
    app.add_option_function<std::string>(
        "--call-policy",
        [&options](const std::string& path) {
            try {
                options.callPolicy = CallPolicy::load(path);
            } catch (const std::runtime_error& error) {
                throw CLI::ValidationError("--call-policy", error.what());
            }
        },
        "JSON file of the per-application call policies (default: this game's, as in "
        "server/rooms/call-policy.json)");
}

}  // namespace ludo::server
