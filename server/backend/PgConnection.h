#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct pg_conn;
struct pg_result;

namespace ludo::server {

// One value bound to a statement's $n: text, a number (sent as text) or NULL.
struct PgParam {
    PgParam(std::nullopt_t) {}
    PgParam(const char* text) : value(text) {}
    PgParam(std::string text) : value(std::move(text)) {}
    PgParam(const std::optional<std::string>& text) : value(text) {}
    PgParam(std::int64_t number) : value(std::to_string(number)) {}
    PgParam(int number) : value(std::to_string(number)) {}
    std::optional<std::string> value;
};

// The rows of one statement.
class PgResult {
public:
    explicit PgResult(pg_result* result);
    ~PgResult();
    PgResult(PgResult&& other) noexcept;
    PgResult& operator=(PgResult&&) = delete;
    PgResult(const PgResult&) = delete;

    int rows() const;
    bool isNull(int row, int column) const;
    // Empty for NULL.
    std::string text(int row, int column) const;
    // 0 for NULL.
    std::int64_t integer(int row, int column) const;
    // Rows an INSERT, UPDATE or DELETE touched.
    int affected() const;

private:
    pg_result* result_;
};

// One connection to PostgreSQL with prepared statements kept by their text. A lost
// connection is opened again on the next statement outside a transaction.
class PgConnection {
public:
    // A libpq connection string or URI (postgres://user@host/db).
    explicit PgConnection(const std::string& url);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs SQL without parameters (schema, transaction control); may hold several statements.
    void exec(const char* sql);
    // Runs one statement with parameters; throws StorageError when it fails.
    PgResult query(std::string_view sql, std::initializer_list<PgParam> params = {});

    // Runs the body in one transaction; rolls back if it throws. Inside another
    // transaction it is a savepoint: rolled back alone, committed with the outer one.
    void transaction(const std::function<void()>& body);

private:
    void ensureConnected();
    [[noreturn]] void fail(const std::string& what, pg_result* result);

    std::string url_;
    pg_conn* conn_ = nullptr;
    // Statement text to its prepared name on this connection.
    std::map<std::string, std::string, std::less<>> prepared_;
    int depth_ = 0;
};

}  // namespace ludo::server
