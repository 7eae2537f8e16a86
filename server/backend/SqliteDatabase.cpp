/*
 * Owns one SQLite connection, its compiled statements and its transaction state. Statements are
 * cached by their exact SQL text and reset on each prepare(). The outermost transaction() call
 * opens a real transaction, and calls made from inside its body become savepoints.
 */
#include "server/backend/SqliteDatabase.h"

#include <sqlite3.h>

#include "server/backend/BackendStorage.h"

namespace ludo::server {

SqliteDatabase::SqliteDatabase(const std::string& path) {
    // With NOMUTEX SQLite does no locking for this connection, so two threads must not use it at
    // the same time.
    int rc =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message must be copied
        // before closing, and closing is done here because the destructor does not run when a
        // constructor throws.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StorageError("open " + path + ": " + message);
    }
    // Another connection (the operator's grant command) may hold the write lock briefly.
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    exec("PRAGMA foreign_keys=ON");
}

SqliteDatabase::~SqliteDatabase() {
    // Statements must be finalized first; sqlite3_close refuses to close a connection that still
    // has any.
    statements_.clear();
    sqlite3_close(db_);
}

void SqliteDatabase::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StorageError(message);
    }
}

SqliteStatement& SqliteDatabase::prepare(std::string_view sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        it = statements_.emplace(std::string(sql), std::make_unique<SqliteStatement>(db_, sql))
                 .first;
    }
    it->second->reset();
    return *it->second;
}

int SqliteDatabase::changes() const {
    return sqlite3_changes(db_);
}

void SqliteDatabase::transaction(const std::function<void()>& body) {
    if (inTransaction_) {
        // Inside a batch each operation keeps its own all-or-nothing.
        prepare("SAVEPOINT nested").run();
        try {
            body();
        } catch (...) {
            // ROLLBACK TO undoes the work but leaves the savepoint open, so it must be released as
            // well.
            sqlite3_exec(db_, "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
            throw;
        }
        prepare("RELEASE nested").run();
        return;
    }
    prepare("BEGIN IMMEDIATE").run();
    inTransaction_ = true;
    try {
        body();
        prepare("COMMIT").run();
        inTransaction_ = false;
    } catch (...) {
        inTransaction_ = false;
        // A failed COMMIT also arrives here. The rollback's own result is ignored so that the
        // first error reaches the caller.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int SqliteDatabase::userVersion() {
    auto& stmt = prepare("PRAGMA user_version");
    int version = stmt.step() ? static_cast<int>(stmt.columnInt(0)) : 0;
    stmt.reset();
    return version;
}

std::string SqliteDatabase::integrityCheck() {
    auto& stmt = prepare("PRAGMA integrity_check");
    std::string result;
    while (stmt.step()) {
        if (!result.empty()) result += "\n";
        result += stmt.columnText(0);
    }
    return result;
}

}  // namespace ludo::server
