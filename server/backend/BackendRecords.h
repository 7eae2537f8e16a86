#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/protocol/BackendWire.h"

namespace ludo::server {

// Plain records passed between the request handlers and the storage.

// The two per-player key/value stores; the number is what the storage keeps.
enum class DataScope : int { User = 1, Publisher = 2 };

struct LoginRecord {
    std::string playerId;
    bool created = false;
};

struct SessionRecord {
    std::string playerId;
    std::int64_t expiresAt = 0;  // Unix seconds
};

struct DataEntry {
    std::string key;
    std::string value;
    std::int64_t seq = 0;
};

struct DataWrite {
    std::string key;
    // Empty removes the key.
    std::optional<std::string> value;
    // Without a number the write is always kept and the stored number stays.
    std::optional<std::int64_t> seq;
};

struct DataWriteOutcome {
    std::string key;
    bool applied = false;
    // What is stored after the write (absent when the key is not stored).
    std::optional<std::string> value;
    std::int64_t seq = 0;
};

// The records of the answers, shared with the game's client.
using backend::wire::ItemInstance;
using backend::wire::LeaderboardEntry;
using backend::wire::StatisticNumber;
using backend::wire::StatisticValue;
using backend::wire::TradeInfo;

// How often an analytics event with one parameter came in on one day (UTC, YYYY-MM-DD),
// and the sum of the values sent with it. No player is kept with it.
struct AnalyticsCount {
    std::string day;
    std::string event;
    std::string parameter;
    std::int64_t count = 0;
    std::int64_t sum = 0;
};

// Why a storage operation that checks the caller's rights refused it.
enum class StorageRefusal {
    None,
    TooManyKeys,
    TooManyStatistics,
    TooManyFriends,
    PlayerNotFound,
    ItemNotOwned,
    ItemInTrade,
    TradeNotFound,
    TradeNotOpen,
    NotAllowed,
};

}  // namespace ludo::server
