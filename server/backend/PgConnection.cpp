/*
 * Wraps libpq so that results free themselves and failures become StorageError. Each statement
 * first goes through ensureConnected(), which reopens a lost connection only outside a
 * transaction. query() prepares each SQL text once per connection and reuses it by name.
 * transaction() counts its nesting in depth_: the outermost call is a real transaction, and the
 * inner ones are savepoints.
 */
#include "server/backend/PgConnection.h"

#include <libpq-fe.h>

#include <vector>

#include "server/backend/BackendStorage.h"

namespace ludo::server {

PgResult::PgResult(pg_result* result) : result_(result) {}

PgResult::~PgResult() {
    if (result_) PQclear(result_);
}

// The source gives up its pointer, so the result is cleared once.
PgResult::PgResult(PgResult&& other) noexcept : result_(other.result_) {
    other.result_ = nullptr;
}

int PgResult::rows() const {
    return PQntuples(result_);
}

bool PgResult::isNull(int row, int column) const {
    return PQgetisnull(result_, row, column) != 0;
}

// Built from the stored length, so bytes after an embedded zero are kept. A NULL reads as an empty
// string; isNull() tells the two apart.
std::string PgResult::text(int row, int column) const {
    return {PQgetvalue(result_, row, column),
            static_cast<std::size_t>(PQgetlength(result_, row, column))};
}

// NULL reads as 0. Values arrive as text, so a column that is not a number throws.
std::int64_t PgResult::integer(int row, int column) const {
    return isNull(row, column) ? 0 : std::stoll(PQgetvalue(result_, row, column));
}

// libpq gives the count as text, "3" after an UPDATE of three rows, and an empty string for
// commands without a count.
int PgResult::affected() const {
    const char* count = PQcmdTuples(result_);
    return *count ? std::stoi(count) : 0;
}

PgConnection::PgConnection(const std::string& url) : url_(url) {
    ensureConnected();
}

PgConnection::~PgConnection() {
    PQfinish(conn_);
}

void PgConnection::ensureConnected() {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return;
    // The server has dropped the earlier statements of the transaction, so continuing on a new
    // connection would apply only the rest.
    if (depth_ > 0) throw StorageError("the PostgreSQL connection was lost in a transaction");
    // Prepared statements belong to the server session and vanish with it.
    prepared_.clear();
    if (conn_) {
        PQreset(conn_);
    } else {
        conn_ = PQconnectdb(url_.c_str());
    }
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        // The message names the host and database, never the password.
        std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
        throw StorageError("connect to PostgreSQL: " + message);
    }
    // Notices (an existing schema, a no-op) are not the server log's business.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
}

// Takes over the result and always throws, so callers must not clear it. The SQLSTATE points into
// the result and is copied into the message before the result is freed.
void PgConnection::fail(const std::string& what, pg_result* result) {
    std::string message = PQerrorMessage(conn_);
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (state) message = std::string(state) + " " + message;
    if (result) PQclear(result);
    throw StorageError(what + ": " + message);
}

// Accepts statements with or without rows and discards the rows. A null result counts as a fatal
// error and reaches fail() too.
void PgConnection::exec(const char* sql) {
    ensureConnected();
    pg_result* result = PQexec(conn_, sql);
    auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail("exec", result);
    PQclear(result);
}

PgResult PgConnection::query(std::string_view sql, std::initializer_list<PgParam> params) {
    ensureConnected();
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        // The map only grows between reconnects, so its size gives an unused name: s0, then s1.
        std::string name = "s" + std::to_string(prepared_.size());
        std::string text(sql);
        pg_result* result = PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr);
        if (PQresultStatus(result) != PGRES_COMMAND_OK) fail("prepare", result);
        PQclear(result);
        // Recorded only after the server accepted it, so a failed statement is prepared again next
        // time.
        it = prepared_.emplace(std::move(text), std::move(name)).first;
    }
    // Borrows the text of the parameters, which outlive the call; a null pointer stands for SQL
    // NULL.
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& param : params) values.push_back(param.value ? param.value->c_str() : nullptr);
    pg_result* result = PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(values.size()),
                                       values.data(), nullptr, nullptr, 0);
    auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail("query", result);
    return PgResult(result);
}

void PgConnection::transaction(const std::function<void()>& body) {
    if (depth_ > 0) {
        // Reusing one name is fine at deeper levels: PostgreSQL resolves it to the newest
        // savepoint, and releasing that uncovers the older one.
        exec("SAVEPOINT nested");
        ++depth_;
        try {
            body();
        } catch (...) {
            --depth_;
            // Undoes only the inner work, so an outer body that catches the exception can
            // continue. PQexec is called directly because exec() could throw and replace the
            // original exception.
            PQclear(PQexec(conn_, "ROLLBACK TO nested; RELEASE nested"));
            throw;
        }
        --depth_;
        exec("RELEASE nested");
        return;
    }
    // Runs while depth_ is still 0, so a connection lost since the last use is reopened here.
    exec("BEGIN");
    depth_ = 1;
    try {
        body();
        depth_ = 0;
        exec("COMMIT");
    } catch (...) {
        // Back to 0 so that the next call may reconnect. As above, a failing ROLLBACK must not
        // hide the exception being rethrown.
        depth_ = 0;
        PQclear(PQexec(conn_, "ROLLBACK"));
        throw;
    }
}

}  // namespace ludo::server
