/*
 * Declares the storage that keeps the backend's records in SQLite. The operations share one
 * connection object, db_, and batch lets a caller group several of them under one transaction of
 * it. Limits and the current time come in as arguments, so callers hold the policy. Operations
 * that can be turned down return a StorageRefusal, while lookups that may find nothing return an
 * optional.
 */
#pragma once

#include <memory>
#include <string>

#include "server/backend/BackendStorage.h"
#include "server/backend/SqliteDatabase.h"
#include "server/backend/WalCheckpointer.h"

namespace ludo::server {

// The default storage: one SQLite file, schema upgraded by numbered migrations on open.
class SqliteStorage final : public BackendStorage {
public:
    // Opens or creates the file and brings its schema to the current version. Refuses a
    // file written by a newer server rather than guessing at its layout.
    explicit SqliteStorage(const std::string& path);

    // Static, so the version can be asked for without opening a file.
    static int schemaVersion();
    // Hands out the member itself: the reference is valid only while this storage lives, and work
    // done through it shares the connection with the methods below.
    SqliteDatabase& database() { return db_; }

    void batch(const std::function<void()>& body) override { db_.transaction(body); }

    std::optional<LoginRecord> login(const std::string& deviceHash, bool create,
                                     std::int64_t now) override;
    void addSession(const std::string& ticketHash, const std::string& playerId,
                    std::int64_t expiresAt, std::int64_t now) override;
    std::optional<SessionRecord> findSession(const std::string& ticketHash) override;
    bool playerExists(const std::string& playerId) override;

    std::vector<DataEntry> getData(DataScope scope, const std::string& playerId,
                                   const std::vector<std::string>& keys) override;
    // Gives two results: the returned refusal concerns the call as a whole, while outcomes is
    // passed by reference to carry the results of the writes.
    StorageRefusal writeData(DataScope scope, const std::string& playerId,
                             const std::vector<DataWrite>& writes, std::size_t maxKeys,
                             std::vector<DataWriteOutcome>& outcomes) override;

    StorageRefusal setStatistics(const std::string& playerId,
                                 const std::vector<StatisticValue>& values,
                                 std::size_t maxStatistics) override;
    std::vector<StatisticValue> getStatistics(const std::string& playerId,
                                              const std::vector<std::string>& names) override;
    std::vector<LeaderboardEntry> leaderboard(const std::string& statistic, std::int64_t start,
                                              std::int64_t maxCount) override;
    std::vector<LeaderboardEntry> friendsLeaderboard(const std::string& statistic,
                                                     const std::string& playerId) override;

    StorageRefusal addFriend(const std::string& playerId, const std::string& friendId,
                             std::size_t maxFriends) override;
    void removeFriend(const std::string& playerId, const std::string& friendId) override;
    std::vector<std::string> friends(const std::string& playerId) override;

    void setDisplayName(const std::string& playerId, const std::string& name) override;
    void setAvatarUrl(const std::string& playerId, const std::string& url) override;

    std::vector<ItemInstance> inventory(const std::string& playerId) override;
    void addAnalytics(const std::vector<AnalyticsCount>& counts) override;
    std::vector<AnalyticsCount> analyticsReport() override;
    // An empty optional differs from an optional holding an empty list, so test the optional
    // before reading the items.
    std::optional<std::vector<ItemInstance>> grantItems(const std::string& playerId,
                                                        const std::string& itemId, int count,
                                                        std::int64_t now) override;

    StorageRefusal openTrade(const TradeInfo& trade) override;
    std::optional<TradeInfo> getTrade(const std::string& offeringPlayerId,
                                      const std::string& tradeId) override;
    // The offering player and the trade id together name the trade, as in getTrade and
    // cancelTrade; the acceptor comes third. All three are plain strings, so swapped arguments
    // still compile.
    StorageRefusal acceptTrade(const std::string& offeringPlayerId, const std::string& tradeId,
                               const std::string& acceptorId, std::int64_t now) override;
    StorageRefusal cancelTrade(const std::string& offeringPlayerId, const std::string& tradeId,
                               std::int64_t now) override;

private:
    void migrate();
    std::optional<TradeInfo> loadTrade(const std::string& offeringPlayerId,
                                       const std::string& tradeId);

    SqliteDatabase db_;
    // Must stay declared after db_. Members are destroyed in reverse order, so the checkpointer
    // goes first, and its destructor still needs an open connection to remove its hook and
    // truncate the log.
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace ludo::server
