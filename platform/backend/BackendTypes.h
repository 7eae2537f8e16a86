#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludo::backend {

// Where the backend is and which title the game is.
struct BackendConfig {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5056;
    std::string titleId = "LUDO";
    double requestTimeoutSeconds = 10;
};

// The value of a call whose caller only needs to know it succeeded.
struct Done {};

struct LoginResult {
    std::string playerId;
    bool newlyCreated = false;
};

// User data or publisher data: text keys and text values.
using DataMap = std::map<std::string, std::string>;

// What the server keeps after a write: the write itself, or a newer one that beat it.
struct DataWriteResult {
    std::string key;
    bool applied = false;
    std::optional<std::string> storedValue;
};

struct StatisticValue {
    std::string name;
    std::int32_t value = 0;
};

// One counting event of the game's analytics, with its one integer parameter.
struct AnalyticsEvent {
    std::string name;
    std::string parameter;
    std::int32_t value = 0;
};

struct LeaderboardEntry {
    std::int64_t position = 0;
    std::string playerId;
    std::string displayName;
    std::string avatarUrl;
    std::int64_t value = 0;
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
};

}  // namespace ludo::backend
