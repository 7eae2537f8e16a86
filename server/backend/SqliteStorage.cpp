/*
 * Keeps the backend's players, sessions, data, statistics, friends, items, trades and analytics
 * tallies in one SQLite database. The constructor brings the schema up to date before anything
 * else uses it. Operations that change rows run in a transaction, and those with limits or
 * conditions throw Refused inside refusable() to give up with a reason. Statements are cached by
 * text, so one that stops on a row is reset as soon as its columns are copied; otherwise it would
 * keep its read open.
 */
#include "server/backend/SqliteStorage.h"

#include <algorithm>

#include "server/backend/Secrets.h"
#include "server/backend/StorageRefusalScope.h"

namespace ludo::server {

namespace {

// Each entry upgrades the schema by one version; entries are never edited once shipped,
// a change of layout is a new entry.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE players(
    id TEXT PRIMARY KEY,
    device_hash TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL DEFAULT '',
    avatar_url TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE sessions(
    ticket_hash TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES players(id),
    expires_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX sessions_player ON sessions(player_id, expires_at);
-- A row with a NULL value is a deletion kept for its sequence number.
CREATE TABLE player_data(
    player_id TEXT NOT NULL REFERENCES players(id),
    scope INTEGER NOT NULL,
    key TEXT NOT NULL,
    value TEXT,
    seq INTEGER NOT NULL,
    PRIMARY KEY(player_id, scope, key)
) WITHOUT ROWID;
CREATE TABLE statistics(
    player_id TEXT NOT NULL REFERENCES players(id),
    name TEXT NOT NULL,
    value INTEGER NOT NULL,
    PRIMARY KEY(player_id, name)
) WITHOUT ROWID;
CREATE INDEX statistics_rank ON statistics(name, value DESC, player_id);
CREATE TABLE friends(
    player_id TEXT NOT NULL REFERENCES players(id),
    friend_id TEXT NOT NULL REFERENCES players(id),
    PRIMARY KEY(player_id, friend_id)
) WITHOUT ROWID;
CREATE TABLE items(
    instance_id TEXT PRIMARY KEY,
    item_id TEXT NOT NULL,
    owner_id TEXT NOT NULL REFERENCES players(id),
    trade_id TEXT,
    granted_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX items_owner ON items(owner_id);
CREATE INDEX items_trade ON items(trade_id);
CREATE TABLE trades(
    id TEXT PRIMARY KEY,
    offerer_id TEXT NOT NULL REFERENCES players(id),
    status TEXT NOT NULL,
    accepted_by TEXT,
    opened_at INTEGER NOT NULL,
    closed_at INTEGER
) WITHOUT ROWID;
CREATE TABLE trade_allowed(
    trade_id TEXT NOT NULL REFERENCES trades(id),
    player_id TEXT NOT NULL REFERENCES players(id),
    PRIMARY KEY(trade_id, player_id)
) WITHOUT ROWID;
CREATE TABLE trade_offered(
    trade_id TEXT NOT NULL REFERENCES trades(id),
    instance_id TEXT NOT NULL REFERENCES items(instance_id),
    PRIMARY KEY(trade_id, instance_id)
) WITHOUT ROWID;
)sql",
    // Sessions of players who never come back are purged by expiry, not by player.
    "CREATE INDEX sessions_expiry ON sessions(expires_at);",
    // Analytics are kept as daily tallies per event, never per player.
    R"sql(
CREATE TABLE analytics_daily(
    day TEXT NOT NULL,
    event TEXT NOT NULL,
    parameter TEXT NOT NULL,
    count INTEGER NOT NULL,
    total INTEGER NOT NULL,
    PRIMARY KEY(day, event, parameter)
) WITHOUT ROWID;
)sql",
};

// The schema version is the number of migrations, so appending an entry raises it by itself; three
// entries make version 3.
constexpr int kVersion = static_cast<int>(std::size(kMigrations));

// readBoard() reads these columns by number, so their order here and there must change together.
const char* kBoardSelect =
    "SELECT s.player_id, s.value, p.display_name, p.avatar_url FROM statistics s "
    "JOIN players p ON p.id = s.player_id ";

// Positions count from zero across the whole board: with start 20 the first row gets 20 and the
// next 21. The statement must already be bound, and is read to its end.
std::vector<LeaderboardEntry> readBoard(SqliteStatement& stmt, std::int64_t start) {
    std::vector<LeaderboardEntry> entries;
    while (stmt.step()) {
        LeaderboardEntry entry;
        entry.position = start + static_cast<std::int64_t>(entries.size());
        entry.playerId = stmt.columnText(0);
        entry.value = static_cast<StatisticNumber>(stmt.columnInt(1));
        entry.displayName = stmt.columnText(2);
        entry.avatarUrl = stmt.columnText(3);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

// migrate() comes first and may throw, in which case no checkpointer is created.
SqliteStorage::SqliteStorage(const std::string& path) : db_(path) {
    migrate();
    checkpointer_ = std::make_unique<WalCheckpointer>(db_.handle(), path);
}

// Gives the version this build expects. Once the constructor has finished, the database is at that
// version too.
int SqliteStorage::schemaVersion() {
    return kVersion;
}

void SqliteStorage::migrate() {
    // All pending upgrades share one transaction with their version numbers. A script that fails
    // takes the earlier ones back with it, and the version is read under the write lock, so two
    // processes starting together cannot both upgrade.
    db_.transaction([&] {
        int version = db_.userVersion();
        // A file written by a newer server is refused, since its layout is unknown here.
        if (version > kVersion) {
            throw StorageError("database schema version " + std::to_string(version) +
                               " is newer than this server's " + std::to_string(kVersion));
        }
        // Version v means the first v entries have run. A new file reads 0 and runs all three; a
        // file at version 1 runs entries 1 and 2, ending at version 3.
        for (int v = version; v < kVersion; ++v) {
            db_.exec(kMigrations[v]);
            // PRAGMA takes no parameters; the number is ours, not input.
            db_.exec(("PRAGMA user_version=" + std::to_string(v + 1)).c_str());
        }
    });
}

// Gives the stored id with false for a known device, a new id with true when the player is made
// here, and nothing when the device is unknown and create is off. Lookup and insert share a
// transaction, so two logins from one device cannot both create a player.
std::optional<LoginRecord> SqliteStorage::login(const std::string& deviceHash, bool create,
                                                std::int64_t now) {
    std::optional<LoginRecord> result;
    db_.transaction([&] {
        auto& find = db_.prepare("SELECT id FROM players WHERE device_hash = ?");
        find.bind(1, deviceHash);
        if (find.step()) {
            result = LoginRecord{find.columnText(0), false};
            find.reset();
            return;
        }
        if (!create) return;
        // The id is 16 hex characters. Should it ever repeat, the primary key makes the insert
        // fail instead of joining two accounts.
        LoginRecord record{randomHex(8), true};
        db_.prepare("INSERT INTO players(id, device_hash, created_at) VALUES(?, ?, ?)")
            .bind(1, record.playerId)
            .bind(2, deviceHash)
            .bind(3, now)
            .run();
        result = record;
    });
    return result;
}

// Forty expired sessions would go 16, 16 and 8 over three calls. The player must exist, as foreign
// keys are enforced; a failed insert also undoes the purge.
void SqliteStorage::addSession(const std::string& ticketHash, const std::string& playerId,
                               std::int64_t expiresAt, std::int64_t now) {
    db_.transaction([&] {
        // A bounded share of the expired sessions goes with each login, so the table stays
        // the size of the live ones without a pause to sweep it.
        db_.prepare(
               "DELETE FROM sessions WHERE ticket_hash IN (SELECT ticket_hash FROM sessions "
               "WHERE expires_at <= ? LIMIT 16)")
            .bind(1, now)
            .run();
        db_.prepare("INSERT INTO sessions(ticket_hash, player_id, expires_at) VALUES(?, ?, ?)")
            .bind(1, ticketHash)
            .bind(2, playerId)
            .bind(3, expiresAt)
            .run();
    });
}

// An expired session that has not been purged yet is returned like a live one, with its expiry for
// the caller to compare. The purge in addSession() counts a session as expired from the very
// second of expires_at.
std::optional<SessionRecord> SqliteStorage::findSession(const std::string& ticketHash) {
    auto& stmt = db_.prepare("SELECT player_id, expires_at FROM sessions WHERE ticket_hash = ?");
    stmt.bind(1, ticketHash);
    if (!stmt.step()) return std::nullopt;
    SessionRecord session{stmt.columnText(0), stmt.columnInt(1)};
    stmt.reset();
    return session;
}

bool SqliteStorage::playerExists(const std::string& playerId) {
    auto& stmt = db_.prepare("SELECT 1 FROM players WHERE id = ?");
    stmt.bind(1, playerId);
    bool found = stmt.step();
    stmt.reset();
    return found;
}

// Deleted keys are left out, as are requested keys that do not exist, so the result can be shorter
// than the request.
std::vector<DataEntry> SqliteStorage::getData(DataScope scope, const std::string& playerId,
                                              const std::vector<std::string>& keys) {
    std::vector<DataEntry> entries;
    auto read = [&](SqliteStatement& stmt) {
        while (stmt.step()) {
            entries.push_back({stmt.columnText(0), stmt.columnText(1), stmt.columnInt(2)});
        }
    };
    // An empty key list asks for every key in the scope, not for none.
    if (keys.empty()) {
        auto& stmt = db_.prepare(
            "SELECT key, value, seq FROM player_data WHERE player_id = ? AND scope = ? "
            "AND value IS NOT NULL ORDER BY key");
        stmt.bind(1, playerId).bind(2, static_cast<std::int64_t>(scope));
        read(stmt);
        return entries;
    }
    // Results follow the order of the request, and a key named twice is returned twice. Each pass
    // reads its statement to the end before prepare() hands the same one out again.
    for (const auto& key : keys) {
        auto& stmt = db_.prepare(
            "SELECT key, value, seq FROM player_data WHERE player_id = ? AND scope = ? "
            "AND key = ? AND value IS NOT NULL");
        stmt.bind(1, playerId).bind(2, static_cast<std::int64_t>(scope)).bind(3, key);
        read(stmt);
    }
    return entries;
}

// Applies the writes in order, so a later write to the same key sees the earlier one. A write with
// an outdated sequence number is skipped and reported, while too many keys refuses the whole
// batch. The outcomes are handed over only when the batch was not refused.
StorageRefusal SqliteStorage::writeData(DataScope scope, const std::string& playerId,
                                        const std::vector<DataWrite>& writes, std::size_t maxKeys,
                                        std::vector<DataWriteOutcome>& outcomes) {
    const auto scopeNumber = static_cast<std::int64_t>(scope);
    std::vector<DataWriteOutcome> done;
    auto refusal = refusable(db_, [&] {
        // Counted only when a new key needs it: most writes replace a key that exists. The
        // count sees this transaction's earlier writes, and is kept up to date after.
        std::optional<std::size_t> keys;
        // Returns a reference so that the loop can adjust the running count without asking the
        // database again.
        auto countKeys = [&]() -> std::size_t& {
            if (!keys) {
                auto& count = db_.prepare(
                    "SELECT COUNT(*) FROM player_data WHERE player_id = ? AND scope = ? AND "
                    "value IS NOT NULL");
                count.bind(1, playerId).bind(2, scopeNumber);
                count.step();
                keys = static_cast<std::size_t>(count.columnInt(0));
                count.reset();
            }
            return *keys;
        };

        for (const auto& write : writes) {
            auto& find = db_.prepare(
                "SELECT value, seq FROM player_data WHERE player_id = ? AND scope = ? AND key = ?");
            find.bind(1, playerId).bind(2, scopeNumber).bind(3, write.key);
            bool exists = find.step();
            std::optional<std::string> storedValue;
            std::int64_t storedSeq = 0;
            if (exists) {
                // A deletion marker leaves storedValue unset but still supplies its sequence
                // number, so it counts as an existing row without a value.
                if (!find.columnIsNull(0)) storedValue = find.columnText(0);
                storedSeq = find.columnInt(1);
            }
            find.reset();

            DataWriteOutcome outcome{write.key, false, storedValue, storedSeq};
            // An equal number is outdated too: with 5 stored, writes numbered 4 and 5 are skipped
            // and 6 is applied. The skipped write reports what is stored. A first write passes
            // with any number, and a write without one is not checked.
            if (write.seq && exists && *write.seq <= storedSeq) {
                done.push_back(std::move(outcome));
                continue;
            }
            // A write without a number keeps the stored one, or 0 for a new key, so it does not
            // reset the order for numbered writes.
            std::int64_t seq = write.seq.value_or(storedSeq);
            if (write.value) {
                // Only a key without a live value adds to the count, and the increment stands for
                // this write. With a limit of 10 and 9 live keys, the first new key makes 10 and
                // passes; the next makes 11 and is refused. Replacing a value works even at the
                // limit.
                if (!storedValue && ++countKeys() > maxKeys) {
                    throw Refused{StorageRefusal::TooManyKeys};
                }
                db_.prepare(
                       "INSERT INTO player_data(player_id, scope, key, value, seq) "
                       "VALUES(?, ?, ?, ?, ?) ON CONFLICT(player_id, scope, key) "
                       "DO UPDATE SET value = excluded.value, seq = excluded.seq")
                    .bind(1, playerId)
                    .bind(2, scopeNumber)
                    .bind(3, write.key)
                    .bind(4, *write.value)
                    .bind(5, seq)
                    .run();
            } else if (write.seq) {
                // The count is lowered only if it was already taken; a count taken later will see
                // the deletion in the table.
                if (storedValue && keys) --*keys;
                // The marker is written even if the key had no row. After a deletion numbered 7, a
                // late write numbered 6 is skipped; without the marker it would bring the value
                // back.
                db_.prepare(
                       "INSERT INTO player_data(player_id, scope, key, value, seq) "
                       "VALUES(?, ?, ?, NULL, ?) ON CONFLICT(player_id, scope, key) "
                       "DO UPDATE SET value = NULL, seq = excluded.seq")
                    .bind(1, playerId)
                    .bind(2, scopeNumber)
                    .bind(3, write.key)
                    .bind(4, seq)
                    .run();
            } else {
                if (storedValue && keys) --*keys;
                // Without a number the row goes entirely, and its sequence with it, so a later
                // write with any number is accepted.
                db_.prepare("DELETE FROM player_data WHERE player_id = ? AND scope = ? AND key = ?")
                    .bind(1, playerId)
                    .bind(2, scopeNumber)
                    .bind(3, write.key)
                    .run();
            }
            // A plain deletion reports 0 because no sequence number remains stored.
            done.push_back({write.key, true, write.value, write.value || write.seq ? seq : 0});
        }
    });
    if (refusal == StorageRefusal::None) outcomes = std::move(done);
    return refusal;
}

// The values are written first and counted afterwards, which relies on a refusal rolling the
// writes back. This way the table itself sorts out new names from replaced ones: a player holding
// the maximum can still update each statistic, but adding one more refuses the whole call.
StorageRefusal SqliteStorage::setStatistics(const std::string& playerId,
                                            const std::vector<StatisticValue>& values,
                                            std::size_t maxStatistics) {
    return refusable(db_, [&] {
        for (const auto& stat : values) {
            db_.prepare(
                   "INSERT INTO statistics(player_id, name, value) VALUES(?, ?, ?) "
                   "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value")
                .bind(1, playerId)
                .bind(2, stat.name)
                .bind(3, stat.value)
                .run();
        }
        auto& count = db_.prepare("SELECT COUNT(*) FROM statistics WHERE player_id = ?");
        count.bind(1, playerId);
        count.step();
        auto total = static_cast<std::size_t>(count.columnInt(0));
        count.reset();
        if (total > maxStatistics) throw Refused{StorageRefusal::TooManyStatistics};
    });
}

// Loads all of the player's statistics and filters them here, so one cached statement serves any
// list of names. Results are ordered by name, not by the request, and unknown names are simply
// absent.
std::vector<StatisticValue> SqliteStorage::getStatistics(const std::string& playerId,
                                                         const std::vector<std::string>& names) {
    std::vector<StatisticValue> values;
    auto& stmt =
        db_.prepare("SELECT name, value FROM statistics WHERE player_id = ? ORDER BY name");
    stmt.bind(1, playerId);
    while (stmt.step()) {
        StatisticValue value{stmt.columnText(0), static_cast<StatisticNumber>(stmt.columnInt(1))};
        if (names.empty() || std::find(names.begin(), names.end(), value.name) != names.end()) {
            values.push_back(std::move(value));
        }
    }
    return values;
}

// Start and maxCount should not be negative: SQLite takes a negative LIMIT as no limit, and
// positions are counted up from start.
std::vector<LeaderboardEntry> SqliteStorage::leaderboard(const std::string& statistic,
                                                         std::int64_t start,
                                                         std::int64_t maxCount) {
    // Player id breaks ties, so pages do not shuffle players with equal values; those still get
    // different positions. The order matches the statistics_rank index, which spares a sort.
    auto& stmt = db_.prepare(std::string(kBoardSelect) +
                             "WHERE s.name = ? ORDER BY s.value DESC, s.player_id "
                             "LIMIT ? OFFSET ?");
    stmt.bind(1, statistic).bind(2, maxCount).bind(3, start);
    return readBoard(stmt, start);
}

std::vector<LeaderboardEntry> SqliteStorage::friendsLeaderboard(const std::string& statistic,
                                                                const std::string& playerId) {
    // The numbered parameter ?2 is used twice but bound once. Only friends this player has added
    // are included, and positions count from 0 within that group.
    auto& stmt = db_.prepare(std::string(kBoardSelect) +
                             "WHERE s.name = ?1 AND (s.player_id = ?2 OR s.player_id IN "
                             "(SELECT friend_id FROM friends WHERE player_id = ?2)) "
                             "ORDER BY s.value DESC, s.player_id");
    stmt.bind(1, statistic).bind(2, playerId);
    return readBoard(stmt, 0);
}

StorageRefusal SqliteStorage::addFriend(const std::string& playerId, const std::string& friendId,
                                        std::size_t maxFriends) {
    return refusable(db_, [&] {
        // Checked first so that an unknown id becomes a refusal; the foreign key would otherwise
        // turn it into a StorageError, which OR IGNORE does not suppress.
        if (!playerExists(friendId)) throw Refused{StorageRefusal::PlayerNotFound};
        db_.prepare("INSERT OR IGNORE INTO friends(player_id, friend_id) VALUES(?, ?)")
            .bind(1, playerId)
            .bind(2, friendId)
            .run();
        // Counting after the insert lets a player at the limit add an existing friend again
        // without a refusal, since the ignored insert leaves the total unchanged.
        auto& count = db_.prepare("SELECT COUNT(*) FROM friends WHERE player_id = ?");
        count.bind(1, playerId);
        count.step();
        auto total = static_cast<std::size_t>(count.columnInt(0));
        count.reset();
        if (total > maxFriends) throw Refused{StorageRefusal::TooManyFriends};
    });
}

// Removes one direction only; the other player's own entry stays. Removing someone who is not a
// friend changes nothing.
void SqliteStorage::removeFriend(const std::string& playerId, const std::string& friendId) {
    db_.transaction([&] {
        db_.prepare("DELETE FROM friends WHERE player_id = ? AND friend_id = ?")
            .bind(1, playerId)
            .bind(2, friendId)
            .run();
    });
}

std::vector<std::string> SqliteStorage::friends(const std::string& playerId) {
    std::vector<std::string> ids;
    auto& stmt =
        db_.prepare("SELECT friend_id FROM friends WHERE player_id = ? ORDER BY friend_id");
    stmt.bind(1, playerId);
    while (stmt.step()) ids.push_back(stmt.columnText(0));
    return ids;
}

// An unknown player id matches no row and passes without an error, as it does in setAvatarUrl().
void SqliteStorage::setDisplayName(const std::string& playerId, const std::string& name) {
    db_.transaction([&] {
        db_.prepare("UPDATE players SET display_name = ? WHERE id = ?")
            .bind(1, name)
            .bind(2, playerId)
            .run();
    });
}

void SqliteStorage::setAvatarUrl(const std::string& playerId, const std::string& url) {
    db_.transaction([&] {
        db_.prepare("UPDATE players SET avatar_url = ? WHERE id = ?")
            .bind(1, url)
            .bind(2, playerId)
            .run();
    });
}

std::vector<ItemInstance> SqliteStorage::inventory(const std::string& playerId) {
    std::vector<ItemInstance> items;
    // Instances from one grant share their granted_at, so the instance id settles their order. An
    // item outside any trade has a NULL trade_id, which reads as empty text.
    auto& stmt = db_.prepare(
        "SELECT instance_id, item_id, trade_id FROM items WHERE owner_id = ? "
        "ORDER BY granted_at, instance_id");
    stmt.bind(1, playerId);
    while (stmt.step()) {
        items.push_back({stmt.columnText(0), stmt.columnText(1), stmt.columnText(2)});
    }
    return items;
}

// Returns nothing for an unknown player, but an empty list when the count is zero or less. All
// instances are granted together or none are.
std::optional<std::vector<ItemInstance>> SqliteStorage::grantItems(const std::string& playerId,
                                                                   const std::string& itemId,
                                                                   int count, std::int64_t now) {
    std::optional<std::vector<ItemInstance>> granted;
    db_.transaction([&] {
        if (!playerExists(playerId)) return;
        granted.emplace();
        for (int i = 0; i < count; ++i) {
            ItemInstance item{randomHex(8), itemId, {}};
            db_.prepare(
                   "INSERT INTO items(instance_id, item_id, owner_id, granted_at) "
                   "VALUES(?, ?, ?, ?)")
                .bind(1, item.instanceId)
                .bind(2, itemId)
                .bind(3, playerId)
                .bind(4, now)
                .run();
            granted->push_back(std::move(item));
        }
    });
    return granted;
}

// The trade row must go in before the allowed and offered rows, whose foreign keys point to it.
// Any refusal on the way relies on the rollback to remove the trade and release items already
// claimed.
StorageRefusal SqliteStorage::openTrade(const TradeInfo& trade) {
    return refusable(db_, [&] {
        for (const auto& player : trade.allowedPlayerIds) {
            if (!playerExists(player)) throw Refused{StorageRefusal::PlayerNotFound};
        }
        db_.prepare("INSERT INTO trades(id, offerer_id, status, opened_at) VALUES(?, ?, 'Open', ?)")
            .bind(1, trade.tradeId)
            .bind(2, trade.offeringPlayerId)
            .bind(3, trade.openedAt)
            .run();
        // OR IGNORE lets a player be listed twice without failing on the primary key.
        for (const auto& player : trade.allowedPlayerIds) {
            db_.prepare("INSERT OR IGNORE INTO trade_allowed(trade_id, player_id) VALUES(?, ?)")
                .bind(1, trade.tradeId)
                .bind(2, player)
                .run();
        }
        for (const auto& instance : trade.offeredInstanceIds) {
            // Claiming the instance in the same statement that checks it keeps it in one trade.
            db_.prepare(
                   "UPDATE items SET trade_id = ? WHERE instance_id = ? AND owner_id = ? AND "
                   "trade_id IS NULL")
                .bind(1, trade.tradeId)
                .bind(2, instance)
                .bind(3, trade.offeringPlayerId)
                .run();
            // No row changes if the instance is unknown, belongs to someone else or is already
            // claimed. The second query separates these: an owned item must be in a trade, which
            // includes one listed twice in this same offer, as its first mention claimed it.
            if (db_.changes() != 1) {
                auto& owner = db_.prepare("SELECT owner_id FROM items WHERE instance_id = ?");
                owner.bind(1, instance);
                bool owned = owner.step() && owner.columnText(0) == trade.offeringPlayerId;
                owner.reset();
                throw Refused{owned ? StorageRefusal::ItemInTrade : StorageRefusal::ItemNotOwned};
            }
            db_.prepare("INSERT INTO trade_offered(trade_id, instance_id) VALUES(?, ?)")
                .bind(1, trade.tradeId)
                .bind(2, instance)
                .run();
        }
    });
}

// Both ids must match, so a trade asked for under the wrong offerer looks the same as a missing
// one.
std::optional<TradeInfo> SqliteStorage::loadTrade(const std::string& offeringPlayerId,
                                                  const std::string& tradeId) {
    auto& stmt = db_.prepare(
        "SELECT status, accepted_by, opened_at, closed_at FROM trades WHERE id = ? AND "
        "offerer_id = ?");
    stmt.bind(1, tradeId).bind(2, offeringPlayerId);
    if (!stmt.step()) return std::nullopt;
    TradeInfo trade;
    trade.tradeId = tradeId;
    trade.offeringPlayerId = offeringPlayerId;
    trade.status = stmt.columnText(0);
    // While a trade is open, accepted_by and closed_at are NULL and read as empty text and 0.
    trade.acceptedBy = stmt.columnText(1);
    trade.openedAt = stmt.columnInt(2);
    trade.closedAt = stmt.columnInt(3);
    stmt.reset();

    auto& allowed =
        db_.prepare("SELECT player_id FROM trade_allowed WHERE trade_id = ? ORDER BY player_id");
    allowed.bind(1, tradeId);
    while (allowed.step()) trade.allowedPlayerIds.push_back(allowed.columnText(0));
    // Accepting or cancelling leaves these rows in place, so a closed trade still lists what was
    // offered.
    auto& offered = db_.prepare(
        "SELECT instance_id FROM trade_offered WHERE trade_id = ? ORDER BY instance_id");
    offered.bind(1, tradeId);
    while (offered.step()) trade.offeredInstanceIds.push_back(offered.columnText(0));
    return trade;
}

std::optional<TradeInfo> SqliteStorage::getTrade(const std::string& offeringPlayerId,
                                                 const std::string& tradeId) {
    return loadTrade(offeringPlayerId, tradeId);
}

StorageRefusal SqliteStorage::acceptTrade(const std::string& offeringPlayerId,
                                          const std::string& tradeId, const std::string& acceptorId,
                                          std::int64_t now) {
    return refusable(db_, [&] {
        auto trade = loadTrade(offeringPlayerId, tradeId);
        if (!trade) throw Refused{StorageRefusal::TradeNotFound};
        const auto& allowed = trade->allowedPlayerIds;
        // An empty allowed list lets nobody accept; it does not open the trade to everyone.
        // Offerers cannot accept their own trade even if they are on the list.
        if (acceptorId == offeringPlayerId ||
            std::find(allowed.begin(), allowed.end(), acceptorId) == allowed.end()) {
            throw Refused{StorageRefusal::NotAllowed};
        }
        // The status is tested in the same statement that changes it, so a trade already filled or
        // cancelled matches no row and becomes TradeNotOpen.
        db_.prepare(
               "UPDATE trades SET status = 'Filled', accepted_by = ?, closed_at = ? "
               "WHERE id = ? AND status = 'Open'")
            .bind(1, acceptorId)
            .bind(2, now)
            .bind(3, tradeId)
            .run();
        if (db_.changes() != 1) throw Refused{StorageRefusal::TradeNotOpen};
        // Changing the owner and clearing trade_id together lets the new owner offer the items
        // again at once.
        db_.prepare(
               "UPDATE items SET owner_id = ?, trade_id = NULL WHERE trade_id = ? AND "
               "owner_id = ?")
            .bind(1, acceptorId)
            .bind(2, tradeId)
            .bind(3, offeringPlayerId)
            .run();
        // Every offered instance must have moved. If three were offered and only two changed
        // hands, the stored data contradicts itself, so this is a StorageError and not a refusal.
        if (static_cast<std::size_t>(db_.changes()) != trade->offeredInstanceIds.size()) {
            throw StorageError("trade " + tradeId + " lost an offered instance");
        }
    });
}

StorageRefusal SqliteStorage::cancelTrade(const std::string& offeringPlayerId,
                                          const std::string& tradeId, std::int64_t now) {
    return refusable(db_, [&] {
        db_.prepare(
               "UPDATE trades SET status = 'Cancelled', closed_at = ? WHERE id = ? AND "
               "offerer_id = ? AND status = 'Open'")
            .bind(1, now)
            .bind(2, tradeId)
            .bind(3, offeringPlayerId)
            .run();
        // The update cannot say why it matched nothing, so the trade is looked up: one that exists
        // is already closed, otherwise there is none for this offerer.
        if (db_.changes() != 1) {
            throw Refused{loadTrade(offeringPlayerId, tradeId) ? StorageRefusal::TradeNotOpen
                                                               : StorageRefusal::TradeNotFound};
        }
        // Releasing the claims makes the items available for another trade; their owner did not
        // change while the trade was open.
        db_.prepare("UPDATE items SET trade_id = NULL WHERE trade_id = ?").bind(1, tradeId).run();
    });
}

// Adds to the stored tallies instead of replacing them: a row with count 3 and total 12 that
// receives count 2 and sum 5 ends at 5 and 17. Sending the same batch twice therefore counts it
// twice.
void SqliteStorage::addAnalytics(const std::vector<AnalyticsCount>& counts) {
    db_.transaction([&] {
        for (const auto& tally : counts) {
            db_.prepare(
                   "INSERT INTO analytics_daily(day, event, parameter, count, total) "
                   "VALUES(?, ?, ?, ?, ?) ON CONFLICT(day, event, parameter) DO UPDATE SET "
                   "count = analytics_daily.count + excluded.count, "
                   "total = analytics_daily.total + excluded.total")
                .bind(1, tally.day)
                .bind(2, tally.event)
                .bind(3, tally.parameter)
                .bind(4, tally.count)
                .bind(5, tally.sum)
                .run();
        }
    });
}

// Returns the whole table, sorted by day, then event, then parameter.
std::vector<AnalyticsCount> SqliteStorage::analyticsReport() {
    std::vector<AnalyticsCount> tallies;
    auto& stmt = db_.prepare(
        "SELECT day, event, parameter, count, total FROM analytics_daily "
        "ORDER BY day, event, parameter");
    while (stmt.step()) {
        tallies.push_back({stmt.columnText(0), stmt.columnText(1), stmt.columnText(2),
                           stmt.columnInt(3), stmt.columnInt(4)});
    }
    stmt.reset();
    return tallies;
}

}  // namespace ludo::server
