#pragma once

#include <string>

#include "server/backend/BackendStorage.h"
#include "server/backend/PgConnection.h"

namespace ludo::server {

// The storage several backend processes share: one PostgreSQL database with the same
// schema versions as the SQLite file. Operations take row locks where they check before
// they write, so two processes never both pass a check.
class PostgresStorage final : public BackendStorage {
public:
    // Connects and brings the schema to the current version (one process at a time);
    // refuses a database written by a newer server.
    explicit PostgresStorage(const std::string& url);

    static int schemaVersion();
    // The version stored in the database.
    int storedVersion();

    // One commit for the batch, as with SQLite: a commit waits for the disk, and this
    // process has one connection. Row locks taken in the batch are held to its commit; two
    // processes locking the same players in opposite orders are untangled by PostgreSQL,
    // which fails one operation (answered 500, nothing of it stored).
    void batch(const std::function<void()>& body) override { db_.transaction(body); }

    std::optional<LoginRecord> login(const std::string& deviceHash, bool create,
                                     std::int64_t now) override;
    void addSession(const std::string& ticketHash, const std::string& playerId,
                    std::int64_t expiresAt, std::int64_t now) override;
    std::optional<SessionRecord> findSession(const std::string& ticketHash) override;
    bool playerExists(const std::string& playerId) override;

    std::vector<DataEntry> getData(DataScope scope, const std::string& playerId,
                                   const std::vector<std::string>& keys) override;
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
    std::optional<std::vector<ItemInstance>> grantItems(const std::string& playerId,
                                                        const std::string& itemId, int count,
                                                        std::int64_t now) override;

    StorageRefusal openTrade(const TradeInfo& trade) override;
    std::optional<TradeInfo> getTrade(const std::string& offeringPlayerId,
                                      const std::string& tradeId) override;
    StorageRefusal acceptTrade(const std::string& offeringPlayerId, const std::string& tradeId,
                               const std::string& acceptorId, std::int64_t now) override;
    StorageRefusal cancelTrade(const std::string& offeringPlayerId, const std::string& tradeId,
                               std::int64_t now) override;

private:
    void migrate();
    // Holds the player's row until the transaction ends: the counted limits (keys,
    // statistics, friends) are checked by one process at a time.
    void lockPlayer(const std::string& playerId);
    std::optional<TradeInfo> loadTrade(const std::string& offeringPlayerId,
                                       const std::string& tradeId, bool forUpdate);

    PgConnection db_;
};

}  // namespace ludo::server
