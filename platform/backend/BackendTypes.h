#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/protocol/BackendWire.h"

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

// The records of the answers, as the server writes them.
using wire::ItemInstance;
using wire::LeaderboardEntry;
using wire::StatisticValue;
using wire::TradeInfo;

// One counting event of the game's analytics, with its one integer parameter.
struct AnalyticsEvent {
    std::string name;
    std::string parameter;
    std::int32_t value = 0;
};

// A purchase kept against the account, signed by the server.
struct PurchaseReceipt {
    std::string productId;
    std::string playerId;
    std::string purchaseId;
    std::string signature;
};

// One of the server's house advertisements.
struct AdCreative {
    std::string id;
    std::string kind;  // "banner", "interstitial", "rewarded"
    std::string picture;
    std::string link;
};

}  // namespace ludo::backend
