// The backend's operations in-process, with time driven by hand.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

#include "server/backend/BackendApi.h"
#include "server/backend/PostgresStorage.h"
#include "server/backend/Secrets.h"
#include "server/backend/SqliteStorage.h"
#include "tests/server/backend/TestPostgres.h"
#include "tests/support/ServerProcess.h"

namespace {

using ludo::server::ApiResponse;
using ludo::server::BackendApi;
using ludo::server::BackendSettings;
using ludo::server::BackendStorage;
using ludo::server::PostgresStorage;
using ludo::server::SqliteStorage;
using ludo::testing::TestPostgres;
using Json = nlohmann::json;

// Calls the backend's routes directly, without a network, and checks status, error code and stored
// data. SetUp builds a storage and a BackendApi with deliberately small limits over it; the API
// reads its time from now_, so ticket expiry and rate limits move when a test adds seconds. Most
// tests take a ticket from login() and pass it to post(), and they must advance now_ often enough
// to stay within the request allowance but not past the ticket's 60 seconds. TEST_F cases run on
// SQLite, while TEST_P cases run on both storages. The plain TEST cases at the end of each
// storage's story open the storage classes themselves to check schema migration.
enum class Storage { Sqlite, Postgres };

class BackendApiTest : public ::testing::Test {
protected:
    // The storage kind comes in through the constructor because TEST_F cases have no test
    // parameter to ask; they get SQLite by default.
    explicit BackendApiTest(Storage kind = Storage::Sqlite) : kind_(kind) {}

    void SetUp() override {
        if (kind_ == Storage::Postgres) {
            postgres_ = std::make_unique<TestPostgres>();
            // Skipping returns from SetUp with storage_ and api_ still null; GoogleTest then
            // leaves the test body out, so nothing dereferences them.
            if (!postgres_->available()) GTEST_SKIP() << postgres_->why();
            storage_ = std::make_unique<PostgresStorage>(postgres_->url());
        } else {
            storage_ = std::make_unique<SqliteStorage>(path());
        }
        // The lambda reads now_ at each call instead of copying it, which is what lets a test
        // change the time after the API is built.
        api_ = std::make_unique<BackendApi>(*storage_, settings(), [this] { return now_; });
    }

    // The cast is unchecked, so this may be used only where kind_ is Sqlite, as in the TEST_F
    // cases; on a PostgresStorage it would be undefined behaviour.
    SqliteStorage& sqlite() { return static_cast<SqliteStorage&>(*storage_); }

    // Limits small enough to reach in a few calls: a burst of 4 requests refilled at 2 a second, 3
    // keys per player, 8-byte keys and 16-byte values. The allowance for new accounts is large
    // instead, so that tests creating many players at one instant are not refused.
    static BackendSettings settings() {
        BackendSettings settings;
        settings.titleId = "T1";
        settings.ticketLifetimeSeconds = 60;
        settings.requestsPerSecond = 2;
        settings.requestBurst = 4;
        settings.maxKeysPerPlayer = 3;
        settings.maxKeyBytes = 8;
        settings.maxValueBytes = 16;
        settings.newAccountsPerAddressPerMinute = 1000;
        return settings;
    }

    std::string path() const { return dir_.path() + "/backend.sqlite3"; }

    ApiResponse post(const std::string& route, const std::string& body,
                     const std::string& ticket = {}) {
        return api_->handle(route, body, ticket);
    }

    std::string login(const std::string& device) {
        auto response =
            post("/v1/login",
                 Json{{"titleId", "T1"}, {"deviceId", device}, {"createAccount", true}}.dump());
        EXPECT_EQ(response.status, 200) << response.body;
        return Json::parse(response.body)["sessionTicket"];
    }

    // Parsing with exceptions off turns a malformed body into a value that is not an object,
    // reported as "not json"; an object without an error field gives an empty string. A failed
    // expectation therefore shows a readable text instead of an exception.
    static std::string code(const ApiResponse& response) {
        auto json = Json::parse(response.body, nullptr, false);
        return json.is_object() ? json.value("error", "") : "not json";
    }

    Storage kind_;
    std::unique_ptr<TestPostgres> postgres_;
    ludo::testing::TempDir dir_;
    double now_ = 1'000'000;
    // Must stay between dir_ and api_: destruction runs in reverse, so the API is gone before the
    // storage it was given, and the storage before its directory or test database.
    std::unique_ptr<BackendStorage> storage_;
    std::unique_ptr<BackendApi> api_;
};

// The cases whose outcome the storage decides run against both storages.
class BackendApiStorageTest : public BackendApiTest, public ::testing::WithParamInterface<Storage> {
protected:
    // GetParam() is static in GoogleTest, so it can be called here although the WithParamInterface
    // base is constructed after BackendApiTest.
    BackendApiStorageTest() : BackendApiTest(GetParam()) {}
};

TEST_P(BackendApiStorageTest, TicketsExpireAfterTheirLifetime) {
    auto ticket = login("phone");
    now_ += 59.5;
    EXPECT_EQ(post("/v1/user-data/get", "{}", ticket).status, 200);
    // Now exactly 60 seconds after the login: the lifetime excludes its end, so a ticket works at
    // 59.5 and is refused at 60.
    now_ += 0.5;
    auto expired = post("/v1/user-data/get", "{}", ticket);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(code(expired), "TicketExpired");
    // A new login gives a working ticket again.
    EXPECT_EQ(post("/v1/user-data/get", "{}", login("phone")).status, 200);
}

TEST_F(BackendApiTest, ExpiredSessionsArePurgedByLaterLogins) {
    auto sessions = [&] {
        // The statement is held by reference and used again on the next call, so the column is
        // read first and the statement then reset to let it run afresh.
        auto& count = sqlite().database().prepare("SELECT COUNT(*) FROM sessions");
        count.step();
        auto rows = count.columnInt(0);
        count.reset();
        return rows;
    };
    for (int i = 0; i < 20; ++i) login("gone-" + std::to_string(i));
    EXPECT_EQ(sessions(), 20);
    now_ += 61;
    // Each login takes up to 16 expired sessions along, whoever they belonged to.
    login("new-1");
    // 20 expired - 16 purged + 1 new = 5.
    EXPECT_EQ(sessions(), 5);
    login("new-2");
    // The 4 expired ones left over go, fewer than the 16 a login may take; the two new sessions
    // remain.
    EXPECT_EQ(sessions(), 2);
}

TEST_F(BackendApiTest, TicketsAndDeviceIdentifiersAreNotStoredInTheClear) {
    auto ticket = login("device-identifier-42");
    sqlite().database().exec("PRAGMA wal_checkpoint(FULL)");
    std::string bytes;
    // In write-ahead mode recent rows can sit in the -wal file beside the database, so both are
    // searched. A file that cannot be opened just adds no bytes.
    for (const auto& file : {path(), path() + "-wal"}) {
        std::ifstream in(file, std::ios::binary);
        bytes.append(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(bytes.empty());
    // The ticket's hash must be found, which proves that the session row is within the bytes read;
    // without this the two searches below could pass on the wrong data.
    EXPECT_NE(bytes.find(ludo::server::sha256Hex(ticket)), std::string::npos);
    EXPECT_EQ(bytes.find(ticket), std::string::npos);
    EXPECT_EQ(bytes.find("device-identifier-42"), std::string::npos);
    EXPECT_EQ(post("/v1/user-data/get", "{}", ticket).status, 200);
}

TEST_F(BackendApiTest, RateLimitRefillsInTime) {
    auto ticket = login("phone");
    // The whole burst of 4 is spent with the clock standing still; the login before it took
    // nothing from this allowance.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(post("/v1/statistics/get", "{}", ticket).status, 200);
    auto limited = post("/v1/statistics/get", "{}", ticket);
    EXPECT_EQ(limited.status, 429);
    // The next token is half a second away, but the answer is given as one whole second.
    EXPECT_EQ(limited.retryAfter, 1);
    now_ += 0.5;  // one token at two per second
    EXPECT_EQ(post("/v1/statistics/get", "{}", ticket).status, 200);
    // The single token gained is spent by the request above. That it succeeded also shows that the
    // earlier refusal did not cost a token.
    EXPECT_EQ(post("/v1/statistics/get", "{}", ticket).status, 429);
    now_ += 10;  // refills to the burst, no further
    // Ten seconds at two a second would be 20 tokens, yet the fifth request after these four is
    // refused.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(post("/v1/statistics/get", "{}", ticket).status, 200);
    EXPECT_EQ(post("/v1/statistics/get", "{}", ticket).status, 429);
}

TEST_F(BackendApiTest, NewAccountsArePacedPerPeerAddressAndLoginsOfKnownOnesAreNot) {
    BackendSettings paced = settings();
    paced.newAccountsPerAddressPerMinute = 10;
    // A second API over the fixture's storage, with its own pacing. It is called through handle()
    // because post() has no way to pass the peer's address.
    BackendApi api(*storage_, paced, [this] { return now_; });
    const auto loginFrom = [&](const std::string& device, const std::string& peer) {
        return api.handle(
            "/v1/login",
            Json{{"titleId", "T1"}, {"deviceId", device}, {"createAccount", true}}.dump(), {},
            peer);
    };
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(loginFrom("d" + std::to_string(i), "10.0.0.1").status, 200) << i;
    auto refused = loginFrom("d10", "10.0.0.1");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.retryAfter, 6);  // ten a minute
    // d0 already has an account, so it gets in although this address has used up its allowance for
    // new ones.
    EXPECT_EQ(loginFrom("d0", "10.0.0.1").status, 200);
    // The same device that was just refused is accepted from another address, as the allowance is
    // counted for each address separately.
    EXPECT_EQ(loginFrom("d10", "10.0.0.2").status, 200);
    now_ += 6;
    // Six seconds at ten a minute earn exactly one new account, which leaves none for d12.
    EXPECT_EQ(loginFrom("d11", "10.0.0.1").status, 200);
    EXPECT_EQ(loginFrom("d12", "10.0.0.1").status, 429);
}

TEST_F(BackendApiTest, BadInputIsRefusedWithAnErrorCode) {
    auto ticket = login("phone");
    struct Case {
        const char* path;
        std::string body;
        int status;
        const char* code;
    };
    // Several rows sit just past a limit: a 9-byte key against 8, a 17-byte value against 16, and
    // 2147483648, one above the largest signed 32-bit integer. 18446744073709551615 is the largest
    // unsigned 64-bit integer and would turn into -1 if converted to a signed one unchecked. The
    // rows with 30000 brackets nest deeply: the balanced one is valid JSON of the wrong shape,
    // hence InvalidRequest, and the unclosed one is InvalidJson.
    const std::vector<Case> cases{
        {"/v1/login", "{not json", 400, "InvalidJson"},
        {"/v1/login", "[1,2]", 400, "InvalidJson"},
        {"/v1/login", R"({"titleId":"T1"})", 400, "InvalidRequest"},
        {"/v1/login", R"({"titleId":"T1","deviceId":7})", 400, "InvalidRequest"},
        {"/v1/login", R"({"titleId":"T1","deviceId":""})", 400, "InvalidRequest"},
        {"/v1/login", R"({"titleId":"T1","deviceId":"d","createAccount":"yes"})", 400,
         "InvalidRequest"},
        {"/v1/login", "{\"titleId\":\"T1\",\"deviceId\":\"\xff\xfe\"}", 400, "InvalidJson"},
        {"/v1/user-data/update", R"({"entries":{"k":"v"}})", 400, "InvalidRequest"},
        {"/v1/user-data/update", R"({"entries":[{"key":"k"}]})", 400, "InvalidRequest"},
        {"/v1/user-data/update", R"({"entries":[{"key":"k","value":5}]})", 400, "InvalidRequest"},
        {"/v1/user-data/update", R"({"entries":[{"key":"k","value":"v","seq":-1}]})", 400,
         "InvalidRequest"},
        {"/v1/user-data/update", R"({"entries":[{"key":"k","value":"v","seq":1.5}]})", 400,
         "InvalidRequest"},
        {"/v1/user-data/update", R"({"entries":[{"key":"123456789","value":"v"}]})", 400,
         "TooLong"},
        {"/v1/user-data/update", R"({"entries":[{"key":"k","value":"12345678901234567"}]})", 400,
         "TooLong"},
        {"/v1/statistics/update", R"({"statistics":[{"name":"Gem","value":2147483648}]})", 400,
         "InvalidRequest"},
        {"/v1/statistics/update", R"({"statistics":[{"name":"Gem","value":18446744073709551615}]})",
         400, "InvalidRequest"},
        {"/v1/leaderboard/get", R"({"statistic":"Gem","maxCount":0})", 400, "InvalidRequest"},
        {"/v1/leaderboard/get", R"({"statistic":"Gem","maxCount":101})", 400, "InvalidRequest"},
        {"/v1/leaderboard/get", R"({"statistic":"Gem","maxCount":5,"startPosition":-1})", 400,
         "InvalidRequest"},
        {"/v1/profile/avatar-url", R"({"avatarUrl":"file:///etc/passwd"})", 400, "InvalidRequest"},
        {"/v1/trades/open", R"({"allowedPlayerIds":[],"offeredInstanceIds":["a"]})", 400,
         "InvalidRequest"},
        {"/v1/trades/get", R"({"tradeId":"x"})", 400, "InvalidRequest"},
        {"/v1/login", R"({"titleId":)" + std::string(30000, '[') + std::string(30000, ']') + "}",
         400, "InvalidRequest"},
        {"/v1/login", R"({"titleId":)" + std::string(30000, '{'), 400, "InvalidJson"},
        {"/v1/no-such-thing", "{}", 404, "UnknownOperation"},
        {"/v1/user-data/get", std::string(70 * 1024, ' '), 413, "BodyTooLarge"},
    };
    for (const auto& testCase : cases) {
        auto response = post(testCase.path, testCase.body, ticket);
        EXPECT_EQ(response.status, testCase.status) << testCase.path << " " << testCase.body;
        EXPECT_EQ(code(response), testCase.code) << testCase.path << " " << testCase.body;
        // A second earns two tokens for the one request spent. The rows share a single ticket that
        // lasts 60 seconds, so a table of more than 60 rows would begin to fail with
        // TicketExpired.
        now_ += 1;  // stay under the rate limit
    }
}

TEST_P(BackendApiStorageTest, KeysPerPlayerAreLimitedAndARefusedBatchWritesNothing) {
    auto ticket = login("phone");
    auto update = [&](const std::string& entries) {
        // Pays for this request, so a refusal seen by the test comes from the key limit and not
        // from the rate limit.
        now_ += 1;
        return post("/v1/user-data/update", R"({"entries":)" + entries + "}", ticket);
    };
    EXPECT_EQ(update(R"([{"key":"a","value":"1"},{"key":"b","value":"2"}])").status, 200);
    auto refused =
        update(R"([{"key":"a","value":"9"},{"key":"c","value":"3"},{"key":"d","value":"4"}])");
    // a and b exist, so c would be the third key and d the fourth, one too many.
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(code(refused), "TooManyKeys");
    now_ += 1;
    auto data = Json::parse(post("/v1/user-data/get", "{}", ticket).body)["data"];
    EXPECT_EQ(data.size(), 2u);
    // The refused batch set a to "9" before it reached the key that did not fit, so the old value
    // shows that its earlier writes were undone too.
    EXPECT_EQ(data["a"]["value"], "1");
    // Removing a key makes room; overwriting an existing key needs none.
    EXPECT_EQ(
        update(R"([{"key":"a","value":null},{"key":"c","value":"3"},{"key":"d","value":"4"}])")
            .status,
        200);
    EXPECT_EQ(update(R"([{"key":"b","value":"22"}])").status, 200);
    // The publisher data has its own allowance.
    now_ += 1;
    EXPECT_EQ(post("/v1/publisher-data/update", R"({"entries":[{"key":"x","value":"1"}]})", ticket)
                  .status,
              200);
}

TEST_P(BackendApiStorageTest, ARefusedRequestInABatchLeavesNoTraceAndTheOthersCommit) {
    auto ticket = login("phone");
    auto other = login("other");
    const std::string first = R"({"entries":[{"key":"a","value":"1"}]})";
    // Writes x and y before z overflows the three keys allowed.
    const std::string refused =
        R"({"entries":[{"key":"x","value":"1"},{"key":"y","value":"1"},{"key":"z","value":"1"}]})";
    const std::string last = R"({"entries":[{"key":"b","value":"2"}]})";
    // All five are handled at one instant. The first player's three requests and the read that
    // follows add up to its burst of 4, so the clock need not move; another request on that ticket
    // would need now_ advanced.
    auto answers = api_->handleBatch({{"/v1/user-data/update", first, ticket, ""},
                                      {"/v1/user-data/update", refused, ticket, ""},
                                      {"/v1/user-data/get", "{}", "forged", ""},
                                      {"/v1/user-data/update", last, ticket, ""},
                                      {"/v1/user-data/update", first, other, ""}});
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(code(answers[1]), "TooManyKeys");
    EXPECT_EQ(answers[2].status, 401);
    // If x and y had survived the refusal, b would be the fourth key beside a and be refused as
    // well, so this success depends on the undo.
    EXPECT_EQ(answers[3].status, 200);
    EXPECT_EQ(answers[4].status, 200);

    auto data = Json::parse(post("/v1/user-data/get", "{}", ticket).body)["data"];
    EXPECT_EQ(data.size(), 2u);
    EXPECT_EQ(data["a"]["value"], "1");
    EXPECT_EQ(data["b"]["value"], "2");
    EXPECT_EQ(Json::parse(post("/v1/user-data/get", "{}", other).body)["data"].size(), 1u);
}

TEST_P(BackendApiStorageTest, FriendsBoardIsAWindowAroundThePlayer) {
    std::vector<std::string> tickets;
    std::vector<std::string> ids;
    for (int i = 0; i < 7; ++i) {
        auto response = post(
            "/v1/login",
            Json{{"titleId", "T1"}, {"deviceId", "p" + std::to_string(i)}, {"createAccount", true}}
                .dump());
        auto json = Json::parse(response.body);
        tickets.push_back(json["sessionTicket"]);
        ids.push_back(json["playerId"]);
        // Player i scores 100 * i, so a value on the board tells which player holds the entry.
        post("/v1/statistics/update",
             Json{{"statistics", {{{"name", "Gem"}, {"value", 100 * i}}}}}.dump(), tickets[i]);
    }
    for (int i = 1; i < 7; ++i) {
        now_ += 1;
        post("/v1/friends/add", Json{{"playerId", ids[i]}}.dump(), tickets[0]);
        post("/v1/friends/add", Json{{"playerId", ids[i == 6 ? 0 : i]}}.dump(), tickets[3]);
    }
    // Player 3 ranks 4th of 7 (values 600..0); a window of 3 is ranks 3..5.
    now_ += 1;
    auto board = Json::parse(
        post("/v1/leaderboard/friends-around", R"({"statistic":"Gem","maxCount":3})", tickets[3])
            .body)["entries"];
    ASSERT_EQ(board.size(), 3u);
    // The window puts the asking player in the middle, with one neighbour on either side: 400,
    // 300, 200.
    EXPECT_EQ(board[0]["value"], 400);
    EXPECT_EQ(board[1]["playerId"], ids[3]);
    EXPECT_EQ(board[2]["value"], 200);
    // Player 0 is last: the window ends with it.
    board = Json::parse(
        post("/v1/leaderboard/friends-around", R"({"statistic":"Gem","maxCount":3})", tickets[0])
            .body)["entries"];
    // Nobody ranks below player 0, so the window reaches further up instead of shrinking: 200,
    // 100, 0.
    ASSERT_EQ(board.size(), 3u);
    EXPECT_EQ(board[2]["playerId"], ids[0]);
    EXPECT_EQ(board[0]["value"], 200);
}

// Runs each TEST_P of the suite once for each storage, with the storage's name in the test name.
// Without a usable Postgres those runs are skipped, not failed.
INSTANTIATE_TEST_SUITE_P(Storages, BackendApiStorageTest,
                         ::testing::Values(Storage::Sqlite, Storage::Postgres),
                         [](const auto& info) {
                             return info.param == Storage::Sqlite ? "Sqlite" : "Postgres";
                         });

TEST(SqliteStorageTest, AnOlderFileIsMigratedWithItsData) {
    ludo::testing::TempDir dir;
    auto file = dir.path() + "/db.sqlite3";
    {
        // The inner scope closes the storage before the same file is opened again, since the
        // upgrade happens in the constructor.
        SqliteStorage storage(file);
        ASSERT_TRUE(storage.login("hash", true, 1));
        // Back to the first layout, as an earlier server left it.
        storage.database().exec(
            "DROP INDEX sessions_expiry; DROP TABLE analytics_daily; PRAGMA user_version=1");
    }
    SqliteStorage upgraded(file);
    EXPECT_EQ(upgraded.database().userVersion(), SqliteStorage::schemaVersion());
    auto& index = upgraded.database().prepare(
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'sessions_expiry'");
    index.step();
    EXPECT_EQ(index.columnInt(0), 1);
    index.reset();
    // Creation is off here, so a result means that the account made before the upgrade was found
    // under its hash.
    auto found = upgraded.login("hash", false, 2);
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->created);
}

TEST(SqliteStorageTest, SchemaIsVersionedAndANewerFileIsRefused) {
    ludo::testing::TempDir dir;
    auto file = dir.path() + "/db.sqlite3";
    {
        SqliteStorage storage(file);
        EXPECT_EQ(storage.database().userVersion(), SqliteStorage::schemaVersion());
        ASSERT_TRUE(storage.login("hash", true, 1));
    }
    {
        SqliteStorage reopened(file);
        auto found = reopened.login("hash", false, 2);
        ASSERT_TRUE(found);
        EXPECT_FALSE(found->created);
        reopened.database().exec("PRAGMA user_version=99");
    }
    // Braces matter: SqliteStorage(file) as a statement would declare a new variable called file
    // instead of opening the path.
    EXPECT_THROW(SqliteStorage{file}, ludo::server::StorageError);
}

TEST_F(BackendApiTest, APurchaseIsKeptOnceAgainstTheAccountAsASignedReceipt) {
    auto ticket = login("buyer");
    auto buy = [&](const std::string& product) {
        return post("/v1/purchases/buy", Json{{"productId", product}}.dump(), ticket);
    };
    auto first = buy("RemoveAds");
    ASSERT_EQ(first.status, 200) << first.body;
    const Json receipt = Json::parse(first.body)["receipt"];
    EXPECT_EQ(receipt["productId"], "RemoveAds");
    EXPECT_EQ(receipt["signature"].get<std::string>().size(), 64u);
    // Buying what is owned answers the same receipt; nothing is kept twice.
    EXPECT_EQ(Json::parse(buy("RemoveAds").body)["receipt"], receipt);
    EXPECT_EQ(code(buy("FreeGold")), "UnknownProduct");

    // The same device on a fresh install gets it back; another account has none.
    auto owned = post("/v1/purchases/get", "{}", login("buyer"));
    EXPECT_EQ(Json::parse(owned.body)["receipts"], Json::array({receipt}));
    auto other = post("/v1/purchases/get", "{}", login("someone else"));
    EXPECT_EQ(Json::parse(other.body)["receipts"], Json::array());

    // A purchase cannot be handed to another account.
    now_ += 10;
    auto otherId =
        Json::parse(post("/v1/login", Json{{"titleId", "T1"}, {"deviceId", "someone else"}}.dump())
                        .body)["playerId"];
    auto trade =
        post("/v1/trades/open",
             Json{{"allowedPlayerIds", {otherId}}, {"offeredInstanceIds", {receipt["purchaseId"]}}}
                 .dump(),
             ticket);
    EXPECT_EQ(code(trade), "NotTradable");
}

TEST_F(BackendApiTest, ReceiptsAreSignedWithTheKeptKey) {
    // The first call finds no key in the fixture's fresh directory and creates one; the second
    // call below has to load that same key for the old receipt to verify.
    ludo::server::PurchaseReceipts receipts(
        ludo::server::PurchaseReceipts::loadOrCreateKey(dir_.path() + "/keys"));
    ludo::server::ItemInstance item{"i1", "purchase:RemoveAds", ""};
    auto signed_ = receipts.receipt("p1", item);
    EXPECT_TRUE(receipts.verify(signed_));
    // The key survives a restart; a changed field or another key fails.
    ludo::server::PurchaseReceipts again(
        ludo::server::PurchaseReceipts::loadOrCreateKey(dir_.path() + "/keys"));
    EXPECT_TRUE(again.verify(signed_));
    auto forged = signed_;
    // Only the player changes, so the failure shows that the signature covers whom the receipt
    // belongs to.
    forged.playerId = "p2";
    EXPECT_FALSE(receipts.verify(forged));
    EXPECT_FALSE(ludo::server::PurchaseReceipts(std::string(64, 'k')).verify(signed_));
}

TEST_F(BackendApiTest, HouseAdsAnswerACreativeOfTheKindAtTheFillRate) {
    auto ticket = login("viewer");
    auto next = [&](const std::string& kind) {
        now_ += 1;
        return post("/v1/ads/next", Json{{"kind", kind}}.dump(), ticket);
    };
    for (const char* kind : {"banner", "interstitial", "rewarded"}) {
        auto creative = Json::parse(next(kind).body)["creative"];
        ASSERT_TRUE(creative.is_object()) << kind;
        EXPECT_EQ(creative["kind"], kind);
        EXPECT_FALSE(creative["picture"].get<std::string>().empty());
        // rfind with position 0 can match at the very start alone, which makes it a prefix test.
        EXPECT_EQ(creative["link"].get<std::string>().rfind("ludo://", 0), 0u);
    }
    EXPECT_EQ(code(next("popup")), "InvalidRequest");

    ludo::server::HouseAds none(ludo::server::HouseAds::DefaultCreatives(), 0);
    ludo::server::HouseAds half(ludo::server::HouseAds::DefaultCreatives(), 0.5, 7);
    int filled = 0;
    // At a rate of 0 not one of 1000 requests may be filled. At 0.5 about 500 are expected with a
    // standard deviation near 16, so the bounds of 400 and 600 leave some six deviations on either
    // side.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(none.next("banner"));
        filled += half.next("rewarded") ? 1 : 0;
    }
    EXPECT_GT(filled, 400);
    EXPECT_LT(filled, 600);
}

TEST(PostgresStorageTest, AnOlderDatabaseIsMigratedAndANewerOneRefused) {
    TestPostgres postgres;
    if (!postgres.available()) GTEST_SKIP() << postgres.why();
    // A connection of its own, beside the storage's, lets the test rewrite the layout and the
    // version row directly. It is declared after postgres and so closes before the test database
    // goes away.
    ludo::server::PgConnection db(postgres.url());
    {
        PostgresStorage storage(postgres.url());
        EXPECT_EQ(storage.storedVersion(), PostgresStorage::schemaVersion());
        ASSERT_TRUE(storage.login("hash", true, 1));
    }
    // Back to the first layout, as an earlier server left it.
    db.exec(
        "DROP INDEX sessions_expiry; DROP TABLE analytics_daily; "
        "UPDATE schema_version SET version = 1");
    {
        PostgresStorage upgraded(postgres.url());
        EXPECT_EQ(upgraded.storedVersion(), PostgresStorage::schemaVersion());
        // Restricted to the current schema, so an index of the same name elsewhere in the database
        // is not counted.
        EXPECT_EQ(db.query("SELECT 1 FROM pg_indexes WHERE indexname = 'sessions_expiry' AND "
                           "schemaname = current_schema()")
                      .rows(),
                  1);
        auto found = upgraded.login("hash", false, 2);
        ASSERT_TRUE(found);
        EXPECT_FALSE(found->created);
    }
    db.exec("UPDATE schema_version SET version = 99");
    EXPECT_THROW(PostgresStorage{postgres.url()}, ludo::server::StorageError);
}

}  // namespace
