// Analytics events as the backend tallies them, and the operator's report of them, on
// either storage.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/backend/BackendApi.h"
#include "server/backend/PostgresStorage.h"
#include "server/backend/SqliteStorage.h"
#include "tests/server/backend/TestPostgres.h"
#include "tests/support/ServerProcess.h"

namespace {

using ludo::server::BackendApi;
using ludo::server::BackendSettings;
using ludo::server::BackendStorage;
using ludo::server::PostgresStorage;
using ludo::server::SqliteStorage;
using ludo::testing::TestPostgres;
using Json = nlohmann::json;

// Logs events through an in-process BackendApi and checks what its storage tallied, once on SQLite
// and once on Postgres. SetUp opens the storage the parameter names and puts the API on top, with
// a clock that reads now_, so a test crosses midnight by adding to it. Events go in through log()
// under a ticket from login(). They are read back through report(), which runs the server's own
// command as a separate process on the same storage, or straight from storage_.
enum class Storage { Sqlite, Postgres };

class AnalyticsApiTest : public ::testing::TestWithParam<Storage> {
protected:
    void SetUp() override {
        if (GetParam() == Storage::Postgres) {
            postgres_ = std::make_unique<TestPostgres>();
            if (!postgres_->available()) GTEST_SKIP() << postgres_->why();
            storage_ = std::make_unique<PostgresStorage>(postgres_->url());
        } else {
            storage_ = std::make_unique<SqliteStorage>(dir_.path() + "/backend.sqlite3");
        }
        api_ = std::make_unique<BackendApi>(*storage_, BackendSettings{}, [this] { return now_; });
    }

    std::string login(const std::string& device) {
        auto response = api_->handle(
            "/v1/login",
            Json{{"titleId", "LUDO"}, {"deviceId", device}, {"createAccount", true}}.dump(), {});
        return Json::parse(response.body)["sessionTicket"];
    }

    static Json event(const std::string& name, int value) {
        return {{"name", name}, {"parameter", name + " IN GAME"}, {"value", value}};
    }

    int log(const std::string& ticket, const Json& events) {
        return api_->handle("/v1/analytics/log", Json{{"events", events}}.dump(), ticket).status;
    }

    // The operator's command, reading the same storage.
    std::string report() {
        std::vector<std::string> args{"--data-dir", dir_.path()};
        // postgres_ doubles as the sign of which storage is in use: without it the command gets
        // just the data directory, which holds backend.sqlite3.
        if (postgres_) args.insert(args.end(), {"--storage", postgres_->url()});
        args.push_back("report");
        std::string output;
        EXPECT_EQ(ludo::testing::ServerProcess::run(args, output), 0);
        return output;
    }

    std::unique_ptr<TestPostgres> postgres_;
    ludo::testing::TempDir dir_;
    double now_ = 1'798'070'340;  // 2026-12-23 23:59:00 UTC
    // Declared after postgres_ and dir_ and before api_, because members are destroyed in reverse:
    // the API goes first, then the storage it was given, then the directory or database beneath.
    std::unique_ptr<BackendStorage> storage_;
    std::unique_ptr<BackendApi> api_;
};

TEST_P(AnalyticsApiTest, EventsOfAllPlayersAreCountedPerDayAndEvent) {
    const auto first = login("phone-1");
    const auto second = login("phone-2");
    EXPECT_EQ(log(first, {event("COUNT TURN", 37), event("COUNT TURN", 12), event("WIN", 1)}), 200);
    // A lone event is wrapped with Json::array, since braces around one Json value can be taken as
    // a copy of it instead of a list.
    EXPECT_EQ(log(second, Json::array({event("COUNT TURN", 1)})), 200);
    now_ += 120;  // past midnight
    EXPECT_EQ(log(second, Json::array({event("WIN", 1)})), 200);

    // 37 + 12 + 1 gives the sum 50 over three events from two players; the WIN logged 120 seconds
    // later, at 00:01, gets a row of its own.
    EXPECT_EQ(report(),
              "day\tcount\tsum\tevent\tparameter\n"
              "2026-12-23\t3\t50\tCOUNT TURN\tCOUNT TURN IN GAME\n"
              "2026-12-23\t1\t1\tWIN\tWIN IN GAME\n"
              "2026-12-24\t1\t1\tWIN\tWIN IN GAME\n");
}

TEST_P(AnalyticsApiTest, MalformedOrOversizedBatchesStoreNothing) {
    const auto ticket = login("phone");
    Json tooMany = Json::array();
    for (int i = 0; i < 101; ++i) tooMany.push_back(event("SPIN", 1));
    struct Case {
        const char* what;
        Json events;
    };
    // In the 32-bit case a valid event precedes the bad one, so the empty report at the end also
    // shows that a batch is not stored up to its first fault.
    for (const Case& c :
         {Case{"more than a batch holds", tooMany},
          Case{"a control character", Json::array({event("SPIN\nX", 1)})},
          Case{"a name too long", Json::array({event(std::string(65, 'A'), 1)})},
          Case{"a value beyond 32 bits",
               {event("SPIN", 1), {{"name", "SPIN"}, {"parameter", "P"}, {"value", 1LL << 40}}}},
          Case{"no parameter", Json::array({Json{{"name", "SPIN"}, {"value", 1}}})}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(log(ticket, c.events), 400);
    }
    EXPECT_EQ(log("", Json::array({event("SPIN", 1)})), 401);
    EXPECT_TRUE(storage_->analyticsReport().empty());
}

INSTANTIATE_TEST_SUITE_P(Storages, AnalyticsApiTest,
                         ::testing::Values(Storage::Sqlite, Storage::Postgres),
                         [](const auto& info) {
                             return info.param == Storage::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
