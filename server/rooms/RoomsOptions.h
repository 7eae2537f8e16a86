#pragma once

#include <cstddef>
#include <string>

#include "platform/net/protocol/Protocol.h"

namespace ludo::server {

// Limits and timings of the realtime rooms; tests shorten the times.
struct RoomsOptions {
    std::size_t maxMessageBytes = net::protocol::kMaxMessageBytes;
    // Token bucket per connection: sustained messages per second and burst size.
    double rateLimitPerSecond = 30;
    double rateBurst = 60;
    std::size_t maxRoomProps = 64;
    std::size_t maxRoomPropsBytes = 48 * 1024;
    std::size_t maxPlayerProps = 32;
    std::size_t maxPlayerPropsBytes = 4 * 1024;
    // A connection that sends nothing (not even a ping) for this long is dropped.
    double heartbeatTimeoutSeconds = 10;
    // A room whose members are all inactive is removed after this long.
    double emptyRoomTtlSeconds = 60;
    // A connection that cannot take its queued output is closed rather than buffered.
    std::size_t maxQueuedBytes = 1024 * 1024;
    std::size_t maxRooms = 100000;
    // Where users (identifier and token hash) are kept; empty keeps them in memory only.
    std::string usersFile;

    // The Redis that the rooms nodes of a cluster share ("host:port" or "unix:/path");
    // empty: this node is on its own.
    std::string redisAddress;
    // Where clients reach this node ("host:port"); empty: the bound address and port.
    std::string advertise;
    // Seconds the cluster keeps listing a node that stopped refreshing its entries.
    double nodeTtlSeconds = 3;
};

}  // namespace ludo::server
