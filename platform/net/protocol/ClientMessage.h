#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/protocol/RoomOptions.h"
#include "platform/net/protocol/Value.h"

namespace ludo::net {

enum class ClientKind {
    Hello,
    Ping,
    JoinLobby,
    JoinRandom,
    JoinOrCreate,
    Join,
    Rejoin,
    Leave,
    SetRoomProps,
    SetPlayerProps,
    Rpc,
    SetMaster,
    SetRoomOpen,
    Kick,
    LoadScene,
};

enum class RpcTarget { All, Others, One };

// One validated message from a client; only the fields of its kind are meaningful.
struct ClientMessage {
    ClientKind kind = ClientKind::Ping;
    std::string op;  // the wire name of the kind, echoed in errors

    int version = 0;  // Hello
    std::string app, gameVersion, user, token;
    std::int64_t pingId = 0;

    std::string room;
    int maxPlayers = 0;  // JoinRandom: 0 matches any maximum
    RoomOptions options;
    std::vector<std::string> expectedUsers;
    Props props;
    bool flag = false;  // Leave: keep the place; SetRoomOpen: open
    // Joins: sent again to the node another one pointed to, which answers it itself.
    bool redirected = false;

    std::string name;  // Rpc
    std::vector<Value> args;
    RpcTarget target = RpcTarget::All;
    int actor = 0;  // Rpc to one, SetMaster, Kick

    std::string scene;
};

struct ParseResult {
    std::optional<ClientMessage> message;
    std::string error;  // why the text was refused, for the error reply
};

// The only entry point for untrusted client text: never throws, refuses anything that is
// not exactly one message of the protocol within its limits.
ParseResult parseClientMessage(std::string_view text);

}  // namespace ludo::net
