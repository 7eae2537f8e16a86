/*
 * Wraps a compiled SQLite statement from preparation to finalization. Use runs in the order bind,
 * step, read columns, reset; SQLite refuses new bindings on a statement that is still partway
 * through its rows. Errors surface as StorageError with SQLite's message.
 */
#include "server/backend/SqliteStatement.h"

#include <sqlite3.h>

#include "server/backend/BackendStorage.h"

namespace ludo::server {

namespace {

[[noreturn]] void fail(sqlite3* db, const char* what) {
    throw StorageError(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt_, nullptr) != SQLITE_OK) {
        fail(db, "prepare");
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be gone before
    // step().
    if (sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

bool SqliteStatement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // fail() does not return, which is why no return statement follows.
    fail(db_, "step");
}

void SqliteStatement::run() {
    while (step()) {
    }
}

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the old bindings. Clearing them makes a forgotten parameter NULL instead
    // of a value from the previous use.
    sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::columnInt(int index) const {
    return sqlite3_column_int64(stmt_, index);
}

std::string SqliteStatement::columnText(int index) const {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    // NULL and empty text both read as an empty string; columnIsNull() tells them apart.
    if (!text) return {};
    // The byte count is asked for after the text, so it measures the UTF-8 form.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)));
}

bool SqliteStatement::columnIsNull(int index) const {
    return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

}  // namespace ludo::server
