#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/protocol/Value.h"

namespace ludo::net {

// How a room is created by join-or-create.
struct RoomOptions {
    int maxPlayers = 4;
    // Custom room properties at creation.
    Props props;
    // Keys the lobby matches on; when absent every creation property is lobby-visible.
    std::optional<std::vector<std::string>> lobbyKeys;
    // How long a dropped member keeps its place, in milliseconds; -1 for as long as the
    // room lives, 0 to leave at once.
    std::int64_t playerTtlMs = -1;
    // Members see each other's user identifiers.
    bool publishUserIds = false;
};

}  // namespace ludo::net
