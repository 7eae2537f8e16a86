#pragma once

#include <cstdint>
#include <string>

#include "server/rooms/RoomsOptions.h"

namespace ludo::server {

// Settings of one ludo-server process; everything binds to loopback unless told otherwise.
struct ServerOptions {
    std::string address = "127.0.0.1";
    // WebSocket port of the realtime rooms; 0 picks a free port (logged as "listening").
    std::uint16_t port = 5055;
    // HTTP port of the cloud backend; 0 picks a free port.
    std::uint16_t backendPort = 5056;
    // Where the backend keeps its database.
    std::string dataDir = "ludo-server-data";
    // Limits and time-outs of the realtime rooms.
    RoomsOptions rooms;
};

}  // namespace ludo::server
