#pragma once

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "server/backend/PgConnection.h"
#include "server/backend/Secrets.h"

namespace ludo::testing {

// A schema of its own in the test run's PostgreSQL (tests/support/postgres-server, started
// by ctest as a fixture), dropped afterwards. Unavailable, with the reason, when ctest did
// not start one or it could not start.
class TestPostgres {
public:
    TestPostgres() {
        const char* dir = std::getenv("LUDO_TEST_POSTGRES_DIR");
        if (!dir) {
            why_ = "no test PostgreSQL (run the test through ctest)";
            return;
        }
        std::ifstream url(std::string(dir) + "/url");
        if (!std::getline(url, base_)) {
            std::ifstream why(std::string(dir) + "/why");
            std::getline(why, why_);
            if (why_.empty()) why_ = "the test PostgreSQL did not start";
            return;
        }
        schema_ = "t_" + server::randomHex(6);
        admin_ = std::make_unique<server::PgConnection>(base_);
        admin_->exec(("CREATE SCHEMA " + schema_).c_str());
    }

    ~TestPostgres() {
        if (admin_) admin_->exec(("DROP SCHEMA " + schema_ + " CASCADE").c_str());
    }

    bool available() const { return admin_ != nullptr; }
    const std::string& why() const { return why_; }
    // The address of the schema: every connection through it sees only its tables.
    std::string url() const { return base_ + "&options=-csearch_path%3D" + schema_; }

private:
    std::string base_;
    std::string schema_;
    std::string why_;
    std::unique_ptr<server::PgConnection> admin_;
};

}  // namespace ludo::testing
