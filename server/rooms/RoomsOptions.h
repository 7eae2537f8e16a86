#pragma once

#include <cstddef>
#include <string>

#include "platform/net/protocol/Protocol.h"
#include "server/rooms/CallPolicy.h"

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
    // A closing connection whose output does not drain in this long is reset.
    double closeTimeoutSeconds = 5;
    std::size_t maxRooms = 100000;
    // What one peer address may hold at once: enough for a household or a café behind one
    // router. The load benches, whose clients all come from loopback, lift these.
    std::size_t maxConnectionsPerAddress = 32;
    double newUsersPerAddressPerMinute = 20;
    std::size_t maxRoomsPerAddress = 32;
    std::size_t maxRoomPropsBytesPerAddress = 512 * 1024;
    // Rooms one user has created and that still exist.
    std::size_t maxRoomsPerUser = 4;
    // A place reserved for an expected user is given up after this long, and one joiner
    // holds at most this many reservations at once.
    double reservationTtlSeconds = 120;
    std::size_t maxReservationsPerUser = 8;
    // Where users (identifier and token hash) are kept; empty keeps them in memory only.
    std::string usersFile;
    // A user not seen for this many days is forgotten, and its line leaves the file.
    int usersExpiryDays = 365;
    // Event-loop threads the connections are spread over; the lobby's rules are shared.
    unsigned threads = 1;
    // Which remote calls and room properties each application's members may send.
    CallPolicy callPolicy = CallPolicy::gameDefault();

    // The Redis that the rooms nodes of a cluster share ("host:port" or "unix:/path");
    // empty: this node is on its own.
    std::string redisAddress;
    // Where clients reach this node ("host:port"); empty: the bound address and port.
    std::string advertise;
    // Seconds the cluster keeps listing a node that stopped refreshing its entries.
    double nodeTtlSeconds = 3;
};

}  // namespace ludo::server
