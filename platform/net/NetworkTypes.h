#pragma once

#include <cstdint>
#include <string>

#include "platform/net/protocol/ClientMessage.h"
#include "platform/net/protocol/RoomOptions.h"
#include "platform/net/protocol/Value.h"

namespace ludo::net {

// Where and as what the client connects.
struct NetworkSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5055;
    std::string appId = "ludo";
    std::string gameVersion = "1";
};

enum class ConnectionState {
    Disconnected,
    Connecting,
    ConnectedToMaster,  // welcomed by the server, outside the lobby and rooms
    JoinedLobby,
    Joining,
    Joined,
    Leaving,
};

enum class DisconnectCause {
    None,
    DisconnectByClientLogic,
    ClientTimeout,         // nothing heard from the server within the disconnect time-out
    ExceptionOnConnect,    // the server could not be reached
    ServerClosed,          // the server closed the connection (error, kick, replaced)
    InvalidAuthentication  // the stored user identifier or token was refused
};

// One room member as this client last heard of it.
struct Member {
    int actor = 0;
    std::string userId;  // empty unless the room publishes user identifiers
    Props props;
    bool active = true;
    bool isLocal = false;
    bool isMaster = false;
};

// Who sent a remote call and when the server relayed it, in network time (seconds).
struct RpcInfo {
    int sender = 0;
    double sentTime = 0;
};

}  // namespace ludo::net
