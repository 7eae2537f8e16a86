#pragma once

#include <CLI/CLI.hpp>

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
    app.add_option("--redis", options.redisAddress,
                   "Redis shared by the rooms nodes of a cluster (host:port or unix:/path)");
    app.add_option("--advertise", options.advertise,
                   "host:port clients reach this rooms node at (default: the bound one)")
        ->check([](const std::string& value) -> std::string {
            auto colon = value.rfind(':');
            if (colon == 0 || colon == std::string::npos) return "expected host:port";
            auto port = value.substr(colon + 1);
            bool digits = !port.empty() && port.size() <= 5 &&
                          port.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stoi(port) < 1 || std::stoi(port) > 65535)
                return "expected a port from 1 to 65535 after the colon";
            return {};
        });
    app.add_option("--node-ttl", options.nodeTtlSeconds,
                   "seconds a node's rooms stay listed after it stops refreshing them")
        ->capture_default_str();
}

}  // namespace ludo::server
