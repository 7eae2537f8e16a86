/*
 * Keeps players, sessions, keyed data, statistics, friends, items, trades and daily tallies in
 * PostgreSQL through one PgConnection. Construction migrates the schema before an operation can
 * run. Reads copy result rows into plain records, while writes that must hold a limit or move
 * items run as one unit, so that a thrown refusal or error leaves nothing half done. Limits are
 * checked behind the player's row lock, and trades rely on the row locks that UPDATE and SELECT
 * ... FOR UPDATE take. Under batch() an operation's own transaction becomes a savepoint inside the
 * outer one.
 */
#include "server/backend/PostgresStorage.h"

#include <algorithm>

#include "server/backend/Secrets.h"
#include "server/backend/StorageRefusalScope.h"

namespace ludo::server {

namespace {

// The same versions as the SQLite schema, in PostgreSQL's words: entry n brings a
// database of version n to n + 1. Entries are never edited once shipped.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE players(
    id TEXT PRIMARY KEY,
    device_hash TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL DEFAULT '',
    avatar_url TEXT NOT NULL DEFAULT '',
    created_at BIGINT NOT NULL
);
CREATE TABLE sessions(
    ticket_hash TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES players(id),
    expires_at BIGINT NOT NULL
);
CREATE INDEX sessions_player ON sessions(player_id, expires_at);
-- A row with a NULL value is a deletion kept for its sequence number.
CREATE TABLE player_data(
    player_id TEXT NOT NULL REFERENCES players(id),
    scope INTEGER NOT NULL,
    key TEXT NOT NULL,
    value TEXT,
    seq BIGINT NOT NULL,
    PRIMARY KEY(player_id, scope, key)
);
CREATE TABLE statistics(
    player_id TEXT NOT NULL REFERENCES players(id),
    name TEXT NOT NULL,
    value BIGINT NOT NULL,
    PRIMARY KEY(player_id, name)
);
CREATE INDEX statistics_rank ON statistics(name, value DESC, player_id);
CREATE TABLE friends(
    player_id TEXT NOT NULL REFERENCES players(id),
    friend_id TEXT NOT NULL REFERENCES players(id),
    PRIMARY KEY(player_id, friend_id)
);
CREATE TABLE items(
    instance_id TEXT PRIMARY KEY,
    item_id TEXT NOT NULL,
    owner_id TEXT NOT NULL REFERENCES players(id),
    trade_id TEXT,
    granted_at BIGINT NOT NULL
);
CREATE INDEX items_owner ON items(owner_id);
CREATE INDEX items_trade ON items(trade_id);
CREATE TABLE trades(
    id TEXT PRIMARY KEY,
    offerer_id TEXT NOT NULL REFERENCES players(id),
    status TEXT NOT NULL,
    accepted_by TEXT,
    opened_at BIGINT NOT NULL,
    closed_at BIGINT
);
CREATE TABLE trade_allowed(
    trade_id TEXT NOT NULL REFERENCES trades(id),
    player_id TEXT NOT NULL REFERENCES players(id),
    PRIMARY KEY(trade_id, player_id)
);
CREATE TABLE trade_offered(
    trade_id TEXT NOT NULL REFERENCES trades(id),
    instance_id TEXT NOT NULL REFERENCES items(instance_id),
    PRIMARY KEY(trade_id, instance_id)
);
)sql",
    "CREATE INDEX sessions_expiry ON sessions(expires_at);",
    R"sql(
CREATE TABLE analytics_daily(
    day TEXT NOT NULL,
    event TEXT NOT NULL,
    parameter TEXT NOT NULL,
    count BIGINT NOT NULL,
    total BIGINT NOT NULL,
    PRIMARY KEY(day, event, parameter)
);
)sql",
};

// Follows the length of the array, so appending a migration is enough to raise the version; with
// the three entries above it is 3.
constexpr int kVersion = static_cast<int>(std::size(kMigrations));

// Any number of our own; it only has to be the same in every process.
constexpr std::int64_t kMigrationLock = 0x4c55444f;

// readBoard picks columns by position, so this order is fixed: player 0, value 1, name 2, avatar
// 3. The trailing space lets callers append their WHERE clause directly.
const char* kBoardSelect =
    "SELECT s.player_id, s.value, p.display_name, p.avatar_url FROM statistics s "
    "JOIN players p ON p.id = s.player_id ";

// Positions are not read from the database but counted from start, so the query must already be
// sorted and offset by the same start. With start 10, the third row gets position 12. Players with
// equal values still get different positions.
std::vector<LeaderboardEntry> readBoard(const PgResult& rows, std::int64_t start) {
    std::vector<LeaderboardEntry> entries;
    for (int row = 0; row < rows.rows(); ++row) {
        entries.push_back({start + row, rows.text(row, 0), rows.text(row, 2), rows.text(row, 3),
                           static_cast<StatisticNumber>(rows.integer(row, 1))});
    }
    return entries;
}

// The number is stored in player_data.scope, so renumbering the enumerators would detach rows
// already written from their scope.
std::int64_t scopeNumber(DataScope scope) {
    return static_cast<std::int64_t>(scope);
}

}  // namespace

PostgresStorage::PostgresStorage(const std::string& url) : db_(url) {
    migrate();
}

int PostgresStorage::schemaVersion() {
    return kVersion;
}

// Needs the schema_version table to exist, which migrate() sees to before calling it. An empty
// table means a fresh database and reads as 0, so that every migration applies.
int PostgresStorage::storedVersion() {
    auto rows = db_.query("SELECT version FROM schema_version");
    return rows.rows() ? static_cast<int>(rows.integer(0, 0)) : 0;
}

// Everything happens in one transaction, and PostgreSQL rolls back table creation like any other
// change: if an entry fails, the database stays at its old version with none of the new tables.
// The advisory lock is released when that transaction ends.
void PostgresStorage::migrate() {
    db_.transaction([&] {
        // Processes starting together upgrade one after the other.
        db_.query("SELECT pg_advisory_xact_lock($1)", {kMigrationLock});
        // Comes after the lock, since two sessions creating the same table at once can collide
        // even with IF NOT EXISTS.
        db_.exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
        int version = storedVersion();
        if (version > kVersion) {
            throw StorageError("database schema version " + std::to_string(version) +
                               " is newer than this server's " + std::to_string(kVersion));
        }
        // Entry v lifts version v to v + 1. A database at version 1 runs entries 1 and 2 and ends
        // at 3; one already at 3 runs none. The entries go through exec because one entry may hold
        // several statements.
        for (int v = version; v < kVersion; ++v) db_.exec(kMigrations[v]);
        if (version < kVersion) {
            // Clearing the table first keeps it at a single row, which storedVersion() depends on
            // because it reads row 0 without an ORDER BY.
            db_.exec("DELETE FROM schema_version");
            db_.query("INSERT INTO schema_version(version) VALUES($1)", {kVersion});
        }
    });
}

// Must be called inside a transaction, otherwise the lock ends with the statement itself. An
// unknown player locks no row and raises no error here; a later insert for that player then fails
// on its foreign key.
void PostgresStorage::lockPlayer(const std::string& playerId) {
    db_.query("SELECT 1 FROM players WHERE id = $1 FOR UPDATE", {playerId});
}

// The flag in the record is true only when this call inserted the player. An unknown device with
// create false gives nullopt and writes nothing.
std::optional<LoginRecord> PostgresStorage::login(const std::string& deviceHash, bool create,
                                                  std::int64_t now) {
    auto found = db_.query("SELECT id FROM players WHERE device_hash = $1", {deviceHash});
    if (found.rows()) return LoginRecord{found.text(0, 0), false};
    if (!create) return std::nullopt;
    auto id = randomHex(8);
    // On a conflict no row is returned, which is how a lost race shows. DO NOTHING matters inside
    // a batch: a plain unique violation would put the surrounding transaction into a failed state,
    // and the lookup below could not run. Only device_hash is covered, so a clash of the generated
    // id still fails as an error.
    auto made = db_.query(
        "INSERT INTO players(id, device_hash, created_at) VALUES($1, $2, $3) "
        "ON CONFLICT(device_hash) DO NOTHING RETURNING id",
        {id, deviceHash, now});
    if (made.rows()) return LoginRecord{id, true};
    // Another process created it between the two statements.
    auto raced = db_.query("SELECT id FROM players WHERE device_hash = $1", {deviceHash});
    if (!raced.rows()) throw StorageError("a player vanished during its login");
    return LoginRecord{raced.text(0, 0), false};
}

void PostgresStorage::addSession(const std::string& ticketHash, const std::string& playerId,
                                 std::int64_t expiresAt, std::int64_t now) {
    // The cleanup limit keeps a login's cost steady however large the backlog is: 100 expired
    // sessions take seven logins to clear. A session whose expiry equals now already counts as
    // expired.
    db_.transaction([&] {
        // A bounded share of the expired sessions goes with each login.
        db_.query(
            "DELETE FROM sessions WHERE ticket_hash IN (SELECT ticket_hash FROM sessions "
            "WHERE expires_at <= $1 LIMIT 16)",
            {now});
        db_.query("INSERT INTO sessions(ticket_hash, player_id, expires_at) VALUES($1, $2, $3)",
                  {ticketHash, playerId, expiresAt});
    });
}

// Expiry is not checked here. A session that has run out is still returned until some login
// removes it, so the caller has to compare the expiry time itself.
std::optional<SessionRecord> PostgresStorage::findSession(const std::string& ticketHash) {
    auto rows = db_.query("SELECT player_id, expires_at FROM sessions WHERE ticket_hash = $1",
                          {ticketHash});
    if (!rows.rows()) return std::nullopt;
    return SessionRecord{rows.text(0, 0), rows.integer(0, 1)};
}

// Takes no lock. Operations use it to answer with a proper refusal or nullopt where the foreign
// key would otherwise raise a storage error.
bool PostgresStorage::playerExists(const std::string& playerId) {
    return db_.query("SELECT 1 FROM players WHERE id = $1", {playerId}).rows() > 0;
}

// Two modes with different orders: no keys means the whole scope sorted by key, while a list is
// answered in the order asked, with a repeated key giving a repeated entry. Missing and deleted
// keys are left out in both.
std::vector<DataEntry> PostgresStorage::getData(DataScope scope, const std::string& playerId,
                                                const std::vector<std::string>& keys) {
    std::vector<DataEntry> entries;
    auto read = [&](const PgResult& rows) {
        for (int row = 0; row < rows.rows(); ++row) {
            entries.push_back({rows.text(row, 0), rows.text(row, 1), rows.integer(row, 2)});
        }
    };
    // COLLATE "C" sorts by bytes, so the order does not depend on the locale the database was
    // created with.
    if (keys.empty()) {
        read(
            db_.query("SELECT key, value, seq FROM player_data WHERE player_id = $1 AND scope = $2 "
                      "AND value IS NOT NULL ORDER BY key COLLATE \"C\"",
                      {playerId, scopeNumber(scope)}));
        return entries;
    }
    for (const auto& key : keys) {
        read(
            db_.query("SELECT key, value, seq FROM player_data WHERE player_id = $1 AND scope = $2 "
                      "AND key = $3 AND value IS NOT NULL",
                      {playerId, scopeNumber(scope), key}));
    }
    return entries;
}

// Writes are applied in order, and a later write to the same key sees the result of the earlier
// one. A stale write is no refusal: it is reported as not applied and the rest go on. Too many
// keys refuses the whole list.
StorageRefusal PostgresStorage::writeData(DataScope scope, const std::string& playerId,
                                          const std::vector<DataWrite>& writes, std::size_t maxKeys,
                                          std::vector<DataWriteOutcome>& outcomes) {
    // Outcomes gather here first, so that the caller's vector stays untouched when the list is
    // refused or an exception passes through.
    std::vector<DataWriteOutcome> done;
    auto refusal = refusable(db_, [&] {
        // With the player's row held, the comparison of sequence numbers and the count of
        // keys cannot be overtaken by another process's write.
        lockPlayer(playerId);
        // Counted only when a new key needs it, and kept up to date after.
        std::optional<std::size_t> keys;
        // Returns a reference so that the caller can adjust the cached count in place. The query
        // runs at most once per list and already includes the effect of earlier writes in this
        // transaction.
        auto countKeys = [&]() -> std::size_t& {
            if (!keys) {
                auto count = db_.query(
                    "SELECT COUNT(*) FROM player_data WHERE player_id = $1 AND scope = $2 AND "
                    "value IS NOT NULL",
                    {playerId, scopeNumber(scope)});
                keys = static_cast<std::size_t>(count.integer(0, 0));
            }
            return *keys;
        };
        for (const auto& write : writes) {
            auto found = db_.query(
                "SELECT value, seq FROM player_data WHERE player_id = $1 AND scope = $2 AND "
                "key = $3",
                {playerId, scopeNumber(scope), write.key});
            bool exists = found.rows() > 0;
            std::optional<std::string> storedValue;
            std::int64_t storedSeq = 0;
            if (exists) {
                // text() gives an empty string for NULL, so isNull is what separates a deleted key
                // from one holding an empty value.
                if (!found.isNull(0, 0)) storedValue = found.text(0, 0);
                storedSeq = found.integer(0, 1);
            }
            DataWriteOutcome outcome{write.key, false, storedValue, storedSeq};
            // A numbered write must be strictly newer. With 5 stored, a write numbered 5 is
            // skipped and answered with the stored value and 5, while 6 is applied. Deleted rows
            // keep their number, so an old write cannot bring a deleted key back.
            if (write.seq && exists && *write.seq <= storedSeq) {
                done.push_back(std::move(outcome));
                continue;
            }
            // A write without a number is applied regardless and keeps the stored number, or 0 for
            // a new key.
            std::int64_t seq = write.seq.value_or(storedSeq);
            // Only a key going from absent or deleted to holding a value takes up room;
            // overwriting does not. With maxKeys 2 and two live keys, the count goes to 3 and the
            // list is refused. The order of the conditions matters, since countKeys() is
            // incremented only when both earlier ones hold.
            if (write.value && !storedValue && ++countKeys() > maxKeys) {
                throw Refused{StorageRefusal::TooManyKeys};
            }
            // Before the first count there is nothing to adjust, because a later COUNT will see
            // this removal itself. Once counted, a removal frees a place for a later new key in
            // the same list.
            if (!write.value && storedValue && keys) --*keys;
            if (write.value || write.seq) {
                // A removal with a number keeps a row of NULL value for the number.
                db_.query(
                    "INSERT INTO player_data(player_id, scope, key, value, seq) "
                    "VALUES($1, $2, $3, $4, $5) ON CONFLICT(player_id, scope, key) "
                    "DO UPDATE SET value = excluded.value, seq = excluded.seq",
                    {playerId, scopeNumber(scope), write.key, write.value, seq});
            } else {
                // Without a number there is nothing to remember, so the row goes and its old
                // sequence number with it. Removing an absent key deletes no row and still counts
                // as applied.
                db_.query(
                    "DELETE FROM player_data WHERE player_id = $1 AND scope = $2 AND key = $3",
                    {playerId, scopeNumber(scope), write.key});
            }
            // The number reported is the one now stored: seq when a row remains, 0 when it was
            // deleted.
            done.push_back({write.key, true, write.value, write.value || write.seq ? seq : 0});
        }
    });
    if (refusal == StorageRefusal::None) outcomes = std::move(done);
    return refusal;
}

// Writes first and counts afterwards, so overwriting existing names adds nothing to the count.
// With a maximum of 3 and two stored, sending two new names makes 4 and the refusal takes back
// both, along with any overwritten values.
StorageRefusal PostgresStorage::setStatistics(const std::string& playerId,
                                              const std::vector<StatisticValue>& values,
                                              std::size_t maxStatistics) {
    return refusable(db_, [&] {
        lockPlayer(playerId);
        for (const auto& stat : values) {
            // The braces widen the value to 64 bits without allowing a narrowing conversion, and
            // select PgParam's 64-bit constructor.
            db_.query(
                "INSERT INTO statistics(player_id, name, value) VALUES($1, $2, $3) "
                "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value",
                {playerId, stat.name, std::int64_t{stat.value}});
        }
        auto count = db_.query("SELECT COUNT(*) FROM statistics WHERE player_id = $1", {playerId});
        if (static_cast<std::size_t>(count.integer(0, 0)) > maxStatistics) {
            throw Refused{StorageRefusal::TooManyStatistics};
        }
    });
}

// Reads all the player's statistics and filters them here. Unlike getData, the result follows name
// order whatever order was asked, and a name asked twice appears once. Unknown names are left out.
std::vector<StatisticValue> PostgresStorage::getStatistics(const std::string& playerId,
                                                           const std::vector<std::string>& names) {
    std::vector<StatisticValue> values;
    auto rows = db_.query(
        "SELECT name, value FROM statistics WHERE player_id = $1 ORDER BY name COLLATE \"C\"",
        {playerId});
    for (int row = 0; row < rows.rows(); ++row) {
        StatisticValue value{rows.text(row, 0), static_cast<StatisticNumber>(rows.integer(row, 1))};
        if (names.empty() || std::find(names.begin(), names.end(), value.name) != names.end()) {
            values.push_back(std::move(value));
        }
    }
    return values;
}

// The player id breaks ties, so consecutive pages neither repeat nor skip players while the values
// stay the same. start serves both as the OFFSET and as the first position, which makes positions
// count from 0.
std::vector<LeaderboardEntry> PostgresStorage::leaderboard(const std::string& statistic,
                                                           std::int64_t start,
                                                           std::int64_t maxCount) {
    return readBoard(db_.query(std::string(kBoardSelect) +
                                   "WHERE s.name = $1 ORDER BY s.value DESC, s.player_id "
                                   "COLLATE \"C\" LIMIT $2 OFFSET $3",
                               {statistic, maxCount, start}),
                     start);
}

// Friendship is read in one direction: those the player has added, plus the player. Anyone without
// a value for this statistic is absent. Positions are ranks within this group, not on the full
// board.
std::vector<LeaderboardEntry> PostgresStorage::friendsLeaderboard(const std::string& statistic,
                                                                  const std::string& playerId) {
    return readBoard(db_.query(std::string(kBoardSelect) +
                                   "WHERE s.name = $1 AND (s.player_id = $2 OR s.player_id IN "
                                   "(SELECT friend_id FROM friends WHERE player_id = $2)) "
                                   "ORDER BY s.value DESC, s.player_id COLLATE \"C\"",
                               {statistic, playerId}),
                     0);
}

// Stores one direction only; the other player's list is unchanged. Adding an existing friend
// inserts nothing, so it succeeds even when the list is exactly full.
StorageRefusal PostgresStorage::addFriend(const std::string& playerId, const std::string& friendId,
                                          std::size_t maxFriends) {
    return refusable(db_, [&] {
        lockPlayer(playerId);
        if (!playerExists(friendId)) throw Refused{StorageRefusal::PlayerNotFound};
        db_.query("INSERT INTO friends(player_id, friend_id) VALUES($1, $2) ON CONFLICT DO NOTHING",
                  {playerId, friendId});
        // Counted after the insert, so the new friend is included. With maxFriends 50 and 50
        // stored, a new one makes 51 and the refusal has to undo the insert.
        auto count = db_.query("SELECT COUNT(*) FROM friends WHERE player_id = $1", {playerId});
        if (static_cast<std::size_t>(count.integer(0, 0)) > maxFriends) {
            throw Refused{StorageRefusal::TooManyFriends};
        }
    });
}

// Removes only this player's side, and does nothing if the pair is not stored.
void PostgresStorage::removeFriend(const std::string& playerId, const std::string& friendId) {
    db_.query("DELETE FROM friends WHERE player_id = $1 AND friend_id = $2", {playerId, friendId});
}

std::vector<std::string> PostgresStorage::friends(const std::string& playerId) {
    auto rows = db_.query(
        "SELECT friend_id FROM friends WHERE player_id = $1 ORDER BY friend_id COLLATE \"C\"",
        {playerId});
    std::vector<std::string> ids;
    for (int row = 0; row < rows.rows(); ++row) ids.push_back(rows.text(row, 0));
    return ids;
}

// An unknown player matches no row, and the call returns without reporting it. The same holds for
// setAvatarUrl.
void PostgresStorage::setDisplayName(const std::string& playerId, const std::string& name) {
    db_.query("UPDATE players SET display_name = $1 WHERE id = $2", {name, playerId});
}

void PostgresStorage::setAvatarUrl(const std::string& playerId, const std::string& url) {
    db_.query("UPDATE players SET avatar_url = $1 WHERE id = $2", {url, playerId});
}

// An item outside any trade has a NULL trade_id, which arrives as an empty string. Items granted
// in one call share their time, so the instance id settles their order.
std::vector<ItemInstance> PostgresStorage::inventory(const std::string& playerId) {
    auto rows = db_.query(
        "SELECT instance_id, item_id, trade_id FROM items WHERE owner_id = $1 "
        "ORDER BY granted_at, instance_id COLLATE \"C\"",
        {playerId});
    std::vector<ItemInstance> items;
    for (int row = 0; row < rows.rows(); ++row) {
        items.push_back({rows.text(row, 0), rows.text(row, 1), rows.text(row, 2)});
    }
    return items;
}

// nullopt means the player does not exist, whereas an empty vector means the player exists and
// count was zero or less. A failure partway through leaves none of the items stored.
std::optional<std::vector<ItemInstance>> PostgresStorage::grantItems(const std::string& playerId,
                                                                     const std::string& itemId,
                                                                     int count, std::int64_t now) {
    std::optional<std::vector<ItemInstance>> granted;
    db_.transaction([&] {
        if (!playerExists(playerId)) return;
        granted.emplace();
        for (int i = 0; i < count; ++i) {
            ItemInstance item{randomHex(8), itemId, {}};
            db_.query(
                "INSERT INTO items(instance_id, item_id, owner_id, granted_at) "
                "VALUES($1, $2, $3, $4)",
                {item.instanceId, itemId, playerId, now});
            granted->push_back(std::move(item));
        }
    });
    return granted;
}

// The trade's row goes in before the allowed players and offered items because both tables refer
// to it. The status passed in is ignored, as a new trade is stored as 'Open'. Players listed twice
// are tolerated, but an instance listed twice is not: its second claim finds trade_id already set
// and refuses with ItemInTrade.
StorageRefusal PostgresStorage::openTrade(const TradeInfo& trade) {
    return refusable(db_, [&] {
        for (const auto& player : trade.allowedPlayerIds) {
            if (!playerExists(player)) throw Refused{StorageRefusal::PlayerNotFound};
        }
        db_.query(
            "INSERT INTO trades(id, offerer_id, status, opened_at) VALUES($1, $2, 'Open', $3)",
            {trade.tradeId, trade.offeringPlayerId, trade.openedAt});
        for (const auto& player : trade.allowedPlayerIds) {
            db_.query(
                "INSERT INTO trade_allowed(trade_id, player_id) VALUES($1, $2) "
                "ON CONFLICT DO NOTHING",
                {trade.tradeId, player});
        }
        for (const auto& instance : trade.offeredInstanceIds) {
            // The row lock of the update makes a racing claim of the same instance wait and
            // then find it taken.
            auto claimed = db_.query(
                "UPDATE items SET trade_id = $1 WHERE instance_id = $2 AND owner_id = $3 AND "
                "trade_id IS NULL",
                {trade.tradeId, instance, trade.offeringPlayerId});
            // The update cannot tell why it matched nothing, so the owner is looked up only to
            // choose the answer. An instance that does not exist is reported as not owned.
            if (claimed.affected() != 1) {
                auto owner =
                    db_.query("SELECT owner_id FROM items WHERE instance_id = $1", {instance});
                bool owned = owner.rows() && owner.text(0, 0) == trade.offeringPlayerId;
                throw Refused{owned ? StorageRefusal::ItemInTrade : StorageRefusal::ItemNotOwned};
            }
            db_.query("INSERT INTO trade_offered(trade_id, instance_id) VALUES($1, $2)",
                      {trade.tradeId, instance});
        }
    });
}

// The offerer is part of the lookup, so a right trade id with the wrong offerer reads as not
// found. forUpdate locks only the trades row and is useful only within a transaction.
std::optional<TradeInfo> PostgresStorage::loadTrade(const std::string& offeringPlayerId,
                                                    const std::string& tradeId, bool forUpdate) {
    auto rows = db_.query(forUpdate ? "SELECT status, accepted_by, opened_at, closed_at FROM "
                                      "trades WHERE id = $1 AND offerer_id = $2 FOR UPDATE"
                                    : "SELECT status, accepted_by, opened_at, closed_at FROM "
                                      "trades WHERE id = $1 AND offerer_id = $2",
                          {tradeId, offeringPlayerId});
    if (!rows.rows()) return std::nullopt;
    TradeInfo trade;
    trade.tradeId = tradeId;
    trade.offeringPlayerId = offeringPlayerId;
    trade.status = rows.text(0, 0);
    // An unfilled trade has no acceptor and an open one no closing time; these NULLs become an
    // empty string and 0.
    trade.acceptedBy = rows.text(0, 1);
    trade.openedAt = rows.integer(0, 2);
    trade.closedAt = rows.integer(0, 3);
    auto allowed = db_.query(
        "SELECT player_id FROM trade_allowed WHERE trade_id = $1 ORDER BY player_id COLLATE \"C\"",
        {tradeId});
    for (int row = 0; row < allowed.rows(); ++row) {
        trade.allowedPlayerIds.push_back(allowed.text(row, 0));
    }
    // Read from trade_offered rather than items, because items.trade_id is cleared when the trade
    // closes. A filled or cancelled trade thus still lists what was offered.
    auto offered = db_.query(
        "SELECT instance_id FROM trade_offered WHERE trade_id = $1 ORDER BY instance_id "
        "COLLATE \"C\"",
        {tradeId});
    for (int row = 0; row < offered.rows(); ++row) {
        trade.offeredInstanceIds.push_back(offered.text(row, 0));
    }
    return trade;
}

std::optional<TradeInfo> PostgresStorage::getTrade(const std::string& offeringPlayerId,
                                                   const std::string& tradeId) {
    return loadTrade(offeringPlayerId, tradeId, false);
}

// The checks decide which refusal wins: someone not on the list gets NotAllowed even if the trade
// is already closed. An empty list lets nobody accept, and the offerer is turned away even when
// listed.
StorageRefusal PostgresStorage::acceptTrade(const std::string& offeringPlayerId,
                                            const std::string& tradeId,
                                            const std::string& acceptorId, std::int64_t now) {
    return refusable(db_, [&] {
        // The second of two racing accepts waits here and then reads the trade as filled.
        auto trade = loadTrade(offeringPlayerId, tradeId, true);
        if (!trade) throw Refused{StorageRefusal::TradeNotFound};
        const auto& allowed = trade->allowedPlayerIds;
        if (acceptorId == offeringPlayerId ||
            std::find(allowed.begin(), allowed.end(), acceptorId) == allowed.end()) {
            throw Refused{StorageRefusal::NotAllowed};
        }
        if (trade->status != "Open") throw Refused{StorageRefusal::TradeNotOpen};
        db_.query(
            "UPDATE trades SET status = 'Filled', accepted_by = $1, closed_at = $2 WHERE id = $3",
            {acceptorId, now, tradeId});
        // Changing the owner and clearing trade_id in one statement frees the items for the new
        // owner's later trades.
        auto moved = db_.query(
            "UPDATE items SET owner_id = $1, trade_id = NULL WHERE trade_id = $2 AND "
            "owner_id = $3",
            {acceptorId, tradeId, offeringPlayerId});
        // A mismatch means the stored data is inconsistent, so it is an error and not a refusal.
        // If three were offered and only two moved, the exception also undoes the 'Filled' status
        // and the two moves.
        if (static_cast<std::size_t>(moved.affected()) != trade->offeredInstanceIds.size()) {
            throw StorageError("trade " + tradeId + " lost an offered instance");
        }
    });
}

// Testing and changing the status in one UPDATE settles a race with acceptTrade: whichever comes
// second waits for the row and then finds the trade no longer open.
StorageRefusal PostgresStorage::cancelTrade(const std::string& offeringPlayerId,
                                            const std::string& tradeId, std::int64_t now) {
    return refusable(db_, [&] {
        auto cancelled = db_.query(
            "UPDATE trades SET status = 'Cancelled', closed_at = $1 WHERE id = $2 AND "
            "offerer_id = $3 AND status = 'Open'",
            {now, tradeId, offeringPlayerId});
        // Nothing has changed at this point; the trade is loaded only to tell a closed one from an
        // unknown one.
        if (cancelled.affected() != 1) {
            throw Refused{loadTrade(offeringPlayerId, tradeId, false)
                              ? StorageRefusal::TradeNotOpen
                              : StorageRefusal::TradeNotFound};
        }
        // Ownership never moved while the trade was open, so clearing the mark is enough to
        // release the items.
        db_.query("UPDATE items SET trade_id = NULL WHERE trade_id = $1", {tradeId});
    });
}

// The counts are increments: a stored count of 5 and an incoming 2 give 7. Passing the same batch
// twice therefore counts it twice. A single transaction ensures that a failed call has added
// nothing and can be repeated whole.
void PostgresStorage::addAnalytics(const std::vector<AnalyticsCount>& counts) {
    db_.transaction([&] {
        for (const auto& tally : counts) {
            db_.query(
                "INSERT INTO analytics_daily(day, event, parameter, count, total) "
                "VALUES($1, $2, $3, $4, $5) ON CONFLICT(day, event, parameter) DO UPDATE SET "
                "count = analytics_daily.count + excluded.count, "
                "total = analytics_daily.total + excluded.total",
                {tally.day, tally.event, tally.parameter, tally.count, tally.sum});
        }
    });
}

std::vector<AnalyticsCount> PostgresStorage::analyticsReport() {
    auto rows = db_.query(
        "SELECT day, event, parameter, count, total FROM analytics_daily "
        "ORDER BY day COLLATE \"C\", event COLLATE \"C\", parameter COLLATE \"C\"");
    std::vector<AnalyticsCount> tallies;
    for (int row = 0; row < rows.rows(); ++row) {
        tallies.push_back({rows.text(row, 0), rows.text(row, 1), rows.text(row, 2),
                           rows.integer(row, 3), rows.integer(row, 4)});
    }
    return tallies;
}

}  // namespace ludo::server
