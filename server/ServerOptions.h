#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/rooms/RoomsOptions.h"

namespace ludo::server {

// $XDG_DATA_HOME/ludo-server, else ~/.local/share/ludo-server, as the game keeps its
// profile; without a home, ludo-server-data in the working folder.
inline std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/ludo-server";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/ludo-server";
    return "ludo-server-data";
}

// Settings of one ludo-server process; everything binds to loopback unless told otherwise.
struct ServerOptions {
    std::string address = "127.0.0.1";
    // WebSocket port of the realtime rooms; 0 picks a free port (logged as "listening").
    std::uint16_t port = 5055;
    // HTTP port of the cloud backend; 0 picks a free port.
    std::uint16_t backendPort = 5056;
    // Where the backend keeps its database and the rooms their users.
    std::string dataDir = defaultDataDir();
    // Limits and time-outs of the realtime rooms.
    RoomsOptions rooms;
};

}  // namespace ludo::server
