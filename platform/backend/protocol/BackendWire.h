#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ludo::backend::wire {

// The records the backend's HTTP answers carry, shared by ludo-server and the game's
// client so both read one definition of each field (docs/backend.md).

// Statistic values are 32-bit signed on the wire; the server refuses anything wider.
using StatisticNumber = std::int32_t;

struct StatisticValue {
    std::string name;
    StatisticNumber value = 0;
};

struct LeaderboardEntry {
    std::int64_t position = 0;
    std::string playerId;
    std::string displayName;
    std::string avatarUrl;
    StatisticNumber value = 0;
};

struct ItemInstance {
    std::string instanceId;
    std::string itemId;
    // The open trade offering it, empty when none.
    std::string tradeId;
};

struct TradeInfo {
    std::string tradeId;
    std::string offeringPlayerId;
    std::string status;  // "Open", "Filled", "Cancelled"
    std::vector<std::string> allowedPlayerIds;
    std::vector<std::string> offeredInstanceIds;
    std::string acceptedBy;
    std::int64_t openedAt = 0;  // Unix seconds
    std::int64_t closedAt = 0;  // 0 while open
};

}  // namespace ludo::backend::wire
