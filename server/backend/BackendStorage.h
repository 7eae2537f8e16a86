#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/backend/BackendRecords.h"

namespace ludo::server {

// A failure of the database itself (disk, corruption); the request fails with 500.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything the backend keeps. Each call is one transaction; the calls that move or
// check ownership do their checks inside it, so two racing requests cannot both pass.
// SQLite is the default; another database plugs in here without touching the handlers.
class BackendStorage {
public:
    virtual ~BackendStorage() = default;

    // Runs several operations as one commit: each still succeeds or fails on its own, and
    // none is durable before the body returned and the commit succeeded. Throws
    // StorageError when the commit fails.
    virtual void batch(const std::function<void()>& body) = 0;

    // Finds the player of a device (by the hash of its identifier) or, when asked, creates one.
    virtual std::optional<LoginRecord> login(const std::string& deviceHash, bool create,
                                             std::int64_t now) = 0;
    // Stores a session under the hash of its ticket and drops some expired ones.
    virtual void addSession(const std::string& ticketHash, const std::string& playerId,
                            std::int64_t expiresAt, std::int64_t now) = 0;
    virtual std::optional<SessionRecord> findSession(const std::string& ticketHash) = 0;
    virtual bool playerExists(const std::string& playerId) = 0;

    // Every stored entry when keys is empty, otherwise the ones of those keys that exist.
    virtual std::vector<DataEntry> getData(DataScope scope, const std::string& playerId,
                                           const std::vector<std::string>& keys) = 0;
    // Applies the writes that are newer than what is stored; refuses the whole batch when it
    // would leave more than maxKeys keys.
    virtual StorageRefusal writeData(DataScope scope, const std::string& playerId,
                                     const std::vector<DataWrite>& writes, std::size_t maxKeys,
                                     std::vector<DataWriteOutcome>& outcomes) = 0;

    virtual StorageRefusal setStatistics(const std::string& playerId,
                                         const std::vector<StatisticValue>& values,
                                         std::size_t maxStatistics) = 0;
    virtual std::vector<StatisticValue> getStatistics(const std::string& playerId,
                                                      const std::vector<std::string>& names) = 0;
    // Highest value first; ties in player order.
    virtual std::vector<LeaderboardEntry> leaderboard(const std::string& statistic,
                                                      std::int64_t start,
                                                      std::int64_t maxCount) = 0;
    // The player and the player's friends who have the statistic, ranked as above.
    virtual std::vector<LeaderboardEntry> friendsLeaderboard(const std::string& statistic,
                                                             const std::string& playerId) = 0;

    virtual StorageRefusal addFriend(const std::string& playerId, const std::string& friendId,
                                     std::size_t maxFriends) = 0;
    virtual void removeFriend(const std::string& playerId, const std::string& friendId) = 0;
    virtual std::vector<std::string> friends(const std::string& playerId) = 0;

    virtual void setDisplayName(const std::string& playerId, const std::string& name) = 0;
    virtual void setAvatarUrl(const std::string& playerId, const std::string& url) = 0;

    virtual std::vector<ItemInstance> inventory(const std::string& playerId) = 0;
    // Operator only: creates count instances of an item owned by the player.
    virtual std::optional<std::vector<ItemInstance>> grantItems(const std::string& playerId,
                                                                const std::string& itemId,
                                                                int count, std::int64_t now) = 0;

    // Offers instances the offerer owns and no other open trade holds.
    virtual StorageRefusal openTrade(const TradeInfo& trade) = 0;
    // The trade as its offerer and its allowed players may see it.
    virtual std::optional<TradeInfo> getTrade(const std::string& offeringPlayerId,
                                              const std::string& tradeId) = 0;
    // Moves every offered instance to the accepting player, all or nothing.
    virtual StorageRefusal acceptTrade(const std::string& offeringPlayerId,
                                       const std::string& tradeId, const std::string& acceptorId,
                                       std::int64_t now) = 0;
    virtual StorageRefusal cancelTrade(const std::string& offeringPlayerId,
                                       const std::string& tradeId, std::int64_t now) = 0;

    // Adds the counts and sums to the day's tallies of their events.
    virtual void addAnalytics(const std::vector<AnalyticsCount>& counts) = 0;
    // Every tally, by day, then event, then parameter.
    virtual std::vector<AnalyticsCount> analyticsReport() = 0;
};

}  // namespace ludo::server
