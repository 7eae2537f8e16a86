#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/backend/SqliteStatement.h"

struct sqlite3;

namespace ludo::server {

// One SQLite connection in write-ahead-log mode, with a cache of prepared statements.
class SqliteDatabase {
public:
    // Opens (creating) the file. Commits are durable against a crash of the process; the
    // operating system flushes them to disk on its own schedule.
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs SQL without parameters (schema, pragmas, transaction control).
    void exec(const char* sql);
    // A cached statement, reset and ready for binding. The reference lives as long as the
    // database; callers must not hold two uses of the same text at once.
    SqliteStatement& prepare(std::string_view sql);
    // Rows changed by the last statement.
    int changes() const;

    // Runs the body in one write transaction (BEGIN IMMEDIATE); rolls back if it throws.
    // Inside another transaction it is a savepoint: rolled back alone, committed with the
    // outer one.
    void transaction(const std::function<void()>& body);

    sqlite3* handle() { return db_; }

    // The integer of PRAGMA user_version.
    int userVersion();
    // The text of PRAGMA integrity_check ("ok" when sound).
    std::string integrityCheck();

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements_;
    bool inTransaction_ = false;
};

}  // namespace ludo::server
