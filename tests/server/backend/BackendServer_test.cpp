// The backend as a client sees it: a real ludo-server on a loopback ephemeral port.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <map>
#include <thread>

#include "server/backend/BackendService.h"
#include "server/backend/SqliteDatabase.h"
#include "tests/server/backend/TestPostgres.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TestHttpClient.h"

namespace {

using ludo::testing::ServerProcess;
using ludo::testing::TempDir;
using ludo::testing::TestHttpClient;
using ludo::testing::TestPostgres;
using Json = nlohmann::json;

// Drives a ludo-server process over HTTP the way a game client would, running each case once on
// SQLite and once on PostgreSQL. SetUp prepares the storage and calls start, which launches the
// process and points the HTTP client at its port. A test then logs in, and the ticket it gets back
// is what later calls send to say who is asking. Items enter through a second run of the server
// binary on the same storage. Accounts and records live in the data directory or the schema, not
// in the process, so a test can stop the server, start another and find them again.
struct Login {
    std::string playerId;
    std::string ticket;
};

// The test parameter. It decides whether a PostgreSQL schema is created and which storage
// arguments are passed on.
enum class Storage { Sqlite, Postgres };

// Every case runs against both storages.
class BackendServerTest : public ::testing::TestWithParam<Storage> {
protected:
    bool onPostgres() const { return GetParam() == Storage::Postgres; }

    // The storage argument of every ludo-server this test starts.
    std::vector<std::string> storageArgs() const {
        // With no storage argument the server keeps its SQLite file under the data directory,
        // where the kill test later opens it.
        if (!onPostgres()) return {};
        return {"--storage", postgres_->url()};
    }

    // Rate limits are out of the way except in the test of them.
    void start(std::vector<std::string> args = {"--title-id", "T1", "--backend-rate-limit", "1e6",
                                                "--backend-rate-burst", "1e6"}) {
        // The storage arguments are appended here, so a test that passes its own list still runs
        // on the storage of its parameter.
        for (auto& arg : storageArgs()) args.push_back(arg);
        // The new process is constructed before the assignment lets go of the old one. A test that
        // restarts therefore has to stop or reset the running server first, or two would overlap
        // on one storage.
        server_ = std::make_unique<ServerProcess>(args, dir_.path());
        // The port belongs to the process just started, so a client made for an earlier server is
        // replaced with it.
        http_ = std::make_unique<TestHttpClient>(server_->backendPort());
    }

    // GTEST_SKIP returns from SetUp and keeps the test body from running, so without PostgreSQL no
    // server is started and server_ and http_ stay null.
    void SetUp() override {
        if (onPostgres()) {
            postgres_ = std::make_unique<TestPostgres>();
            if (!postgres_->available()) GTEST_SKIP() << postgres_->why();
        }
        start();
    }

    // The title must match the --title-id given to start. With create set to false the login
    // succeeds only if the account already exists, which lets a test prove that an account
    // survived.
    Login login(const std::string& device, bool create = true) {
        auto response = http_->post(
            "/v1/login", Json{{"titleId", "T1"}, {"deviceId", device}, {"createAccount", create}});
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The test goes on after a refused login, and a missing field becomes an empty
        // string.
        EXPECT_EQ(response.status, 200) << response.body;
        auto json = response.json();
        return {json.value("playerId", ""), json.value("sessionTicket", "")};
    }

    // Posts with the caller's ticket and checks the status. The body is returned for expected
    // errors too, so a test can pass 403 and then look at the error name.
    Json call(const Login& who, const std::string& path, const Json& body, int status = 200) {
        auto response = http_->post(path, body, who.ticket);
        EXPECT_EQ(response.status, status) << path << " " << response.body;
        return response.json();
    }

    // Runs the grant-item command as a separate process on the same storage while the server is
    // up, and returns the ids of the new instances. A count of 2 should give two ids.
    std::vector<std::string> grant(const std::string& player, const std::string& item, int count) {
        std::string output;
        auto args = storageArgs();
        // The storage and data directory options come before the command name, and the command's
        // own options follow it.
        for (std::string arg : {std::string("--data-dir"), dir_.path(), std::string("grant-item"),
                                std::string("--player"), player, std::string("--item"), item,
                                std::string("--count"), std::to_string(count)}) {
            args.push_back(arg);
        }
        int code = ServerProcess::run(args, output);
        EXPECT_EQ(code, 0) << output;
        // The result is the first line of the output. If there is no newline, find gives npos and
        // the whole text is parsed. Text that is not JSON parses to a discarded value, and value()
        // on that throws, which fails the test.
        auto line = Json::parse(output.substr(0, output.find('\n')), nullptr, false);
        return line.value("instanceIds", std::vector<std::string>{});
    }

    // Members are destroyed in reverse order, so the client and the server go before the data
    // directory, and the schema is dropped last. Moving this below server_ would drop the schema
    // while the server object still exists.
    std::unique_ptr<TestPostgres> postgres_;
    TempDir dir_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<TestHttpClient> http_;
};

TEST_P(BackendServerTest, LoginCreatesOnceAndFindsAgain) {
    // The lookup without creation comes first, while the device is still unknown. After the next
    // login it would find the account.
    auto missing = http_->post(
        "/v1/login", Json{{"titleId", "T1"}, {"deviceId", "phone-1"}, {"createAccount", false}});
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.json()["error"], "AccountNotFound");

    auto first = http_->post(
        "/v1/login", Json{{"titleId", "T1"}, {"deviceId", "phone-1"}, {"createAccount", true}});
    ASSERT_EQ(first.status, 200);
    EXPECT_TRUE(first.json()["newlyCreated"].get<bool>());
    auto again = http_->post(
        "/v1/login", Json{{"titleId", "T1"}, {"deviceId", "phone-1"}, {"createAccount", true}});
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.json()["newlyCreated"].get<bool>());
    EXPECT_EQ(again.json()["playerId"], first.json()["playerId"]);
    // The account is the same but each login hands out a new ticket, so a ticket cannot serve as a
    // player's identity.
    EXPECT_NE(again.json()["sessionTicket"], first.json()["sessionTicket"]);

    auto other = login("phone-2");
    EXPECT_NE(other.playerId, first.json()["playerId"].get<std::string>());

    // The device is known by now, so the refusal comes from the title alone.
    auto wrongTitle = http_->post(
        "/v1/login", Json{{"titleId", "T2"}, {"deviceId", "phone-1"}, {"createAccount", true}});
    EXPECT_EQ(wrongTitle.status, 403);
    EXPECT_EQ(wrongTitle.json()["error"], "InvalidTitle");

    // The ticket is a secret: nothing the server printed may contain it.
    for (const auto& line : server_->output()) {
        EXPECT_EQ(line.find(first.json()["sessionTicket"].get<std::string>()), std::string::npos);
    }
}

TEST_P(BackendServerTest, UserAndPublisherDataRoundTripAndStaySeparate) {
    auto me = login("phone-1");
    call(me, "/v1/user-data/update",
         {{"entries",
           {{{"key", "KEY_GEM_USER"}, {"value", "5000"}},
            {{"key", "KEY_SKIN_LUDO_ONLINE"}, {"value", R"({"lsSkin":["a","b"]})"}}}}});
    // The extra braces matter: a list of key and value pairs becomes a JSON object, and one more
    // pair around it makes an array holding that one object.
    call(me, "/v1/publisher-data/update",
         {{"entries", {{{"key", "RewardPlayWithFriends"}, {"value", "{}"}}}}});

    // Naming one's own id is allowed. The publisher read below sends an empty object and gets the
    // caller's records as well.
    auto user = call(me, "/v1/user-data/get", {{"playerId", me.playerId}});
    EXPECT_EQ(user["data"].size(), 2u);
    EXPECT_EQ(user["data"]["KEY_GEM_USER"]["value"], "5000");
    EXPECT_EQ(user["data"]["KEY_SKIN_LUDO_ONLINE"]["value"], R"({"lsSkin":["a","b"]})");
    auto publisher = call(me, "/v1/publisher-data/get", Json::object());
    EXPECT_EQ(publisher["data"].size(), 1u);
    EXPECT_EQ(publisher["data"]["RewardPlayWithFriends"]["value"], "{}");

    // Only the keys asked for, and null removes a key.
    auto some = call(me, "/v1/user-data/get", {{"keys", {"KEY_GEM_USER", "absent"}}});
    // A key that does not exist is left out of the answer instead of coming back as null, so two
    // keys asked for give one entry.
    EXPECT_EQ(some["data"].size(), 1u);
    call(me, "/v1/user-data/update",
         {{"entries", {{{"key", "KEY_GEM_USER"}, {"value", nullptr}}}}});
    EXPECT_FALSE(call(me, "/v1/user-data/get", Json::object())["data"].contains("KEY_GEM_USER"));
}

TEST_P(BackendServerTest, AnotherPlayersTicketNeitherReadsNorWritesMyRecords) {
    auto me = login("phone-1");
    auto other = login("phone-2");
    // Both players use the same key K, so the value read back shows whose record a write reached.
    call(me, "/v1/user-data/update", {{"entries", {{{"key", "K"}, {"value", "mine"}}}}});

    for (const char* path : {"/v1/user-data/get", "/v1/publisher-data/get", "/v1/statistics/get"}) {
        auto refused = call(other, path, {{"playerId", me.playerId}}, 403);
        EXPECT_EQ(refused["error"], "Forbidden");
    }
    // A write always lands in the caller's own records, whatever the body names.
    call(other, "/v1/user-data/update",
         {{"playerId", me.playerId}, {"entries", {{{"key", "K"}, {"value", "theirs"}}}}});
    EXPECT_EQ(call(me, "/v1/user-data/get", Json::object())["data"]["K"]["value"], "mine");
    EXPECT_EQ(call(other, "/v1/user-data/get", Json::object())["data"]["K"]["value"], "theirs");
}

TEST_P(BackendServerTest, MissingOrForgedTicketsAreRefused) {
    auto me = login("phone-1");
    std::string forged = me.ticket;
    // Changes the last character to one that surely differs: a final '0' becomes '1', anything
    // else becomes '0'. The ticket must not be empty, since back() needs a character.
    forged.back() = forged.back() == '0' ? '1' : '0';
    // Covers no ticket, one wrong character at the right length, too short, too long, and a player
    // id, which is a real identifier but not a ticket.
    for (const std::string& ticket :
         {std::string(), forged, std::string("x"), std::string(200, 'a'), me.playerId}) {
        auto response = http_->post("/v1/user-data/get", std::string("{}"), ticket);
        EXPECT_EQ(response.status, 401) << ticket;
        EXPECT_EQ(response.json()["error"], "InvalidTicket");
    }
}

TEST_P(BackendServerTest, StatisticsAndBothLeaderboardsInOrder) {
    std::vector<Login> players;
    // Unsorted on purpose, so neither login order nor its reverse matches the board. Player i gets
    // gems[i]: P2 has 500 and P1 has 100.
    const std::vector<int> gems{300, 100, 500, 200, 400};
    for (std::size_t i = 0; i < gems.size(); ++i) {
        players.push_back(login("phone-" + std::to_string(i)));
        call(players[i], "/v1/profile/display-name", {{"displayName", "P" + std::to_string(i)}});
        call(players[i], "/v1/profile/avatar-url",
             {{"avatarUrl", "https://example.invalid/" + std::to_string(i)}});
        // The second statistic is 50 for everybody, so it cannot account for the order expected on
        // the Gem board.
        call(players[i], "/v1/statistics/update",
             {{"statistics",
               {{{"name", "Gem"}, {"value", gems[i]}},
                {{"name", "PlayerHightGem"}, {"value", 50}}}}});
    }
    auto stats = call(players[2], "/v1/statistics/get", Json::object());
    EXPECT_EQ(stats["statistics"],
              Json::parse(R"([{"name":"Gem","value":500},{"name":"PlayerHightGem","value":50}])"));

    auto top = call(players[0], "/v1/leaderboard/get",
                    {{"statistic", "Gem"}, {"startPosition", 0}, {"maxCount", 20}});
    std::vector<std::string> names;
    for (const auto& entry : top["entries"]) names.push_back(entry["displayName"]);
    // Highest first: 500, 400, 300, 200, 100 belong to P2, P4, P0, P3, P1.
    EXPECT_EQ(names, (std::vector<std::string>{"P2", "P4", "P0", "P3", "P1"}));
    EXPECT_EQ(top["entries"][0]["value"], 500);
    EXPECT_EQ(top["entries"][0]["avatarUrl"], "https://example.invalid/2");

    // Positions count from zero over the whole board, not within the page. Starting at 1 skips P2,
    // and the first entry returned carries position 1.
    auto page = call(players[0], "/v1/leaderboard/get",
                     {{"statistic", "Gem"}, {"startPosition", 1}, {"maxCount", 2}});
    ASSERT_EQ(page["entries"].size(), 2u);
    EXPECT_EQ(page["entries"][0]["position"], 1);
    EXPECT_EQ(page["entries"][0]["displayName"], "P4");
    EXPECT_EQ(page["entries"][1]["displayName"], "P0");

    // Friends of P0: P1 and P2 (not P3, P4). The board holds only them and P0.
    call(players[0], "/v1/friends/add", {{"playerId", players[1].playerId}});
    call(players[0], "/v1/friends/add", {{"playerId", players[2].playerId}});
    auto friends = call(players[0], "/v1/leaderboard/friends-around",
                        {{"statistic", "Gem"}, {"maxCount", 20}});
    names.clear();
    for (const auto& entry : friends["entries"]) names.push_back(entry["displayName"]);
    // The values are 500, 300 and 100, so the caller P0 stands between the two friends, and entry
    // 2 is P1.
    EXPECT_EQ(names, (std::vector<std::string>{"P2", "P0", "P1"}));
    EXPECT_EQ(friends["entries"][2]["avatarUrl"], "https://example.invalid/1");
    // Friendship is the caller's own list: P1 did not add P0.
    auto theirs = call(players[1], "/v1/leaderboard/friends-around",
                       {{"statistic", "Gem"}, {"maxCount", 20}});
    // The one entry is P1 itself: a caller is on the board even without friends.
    EXPECT_EQ(theirs["entries"].size(), 1u);
    call(players[0], "/v1/friends/add", {{"playerId", "0000000000000000"}}, 404);
}

TEST_P(BackendServerTest, OutOfOrderWritesKeepTheNewest) {
    auto me = login("phone-1");
    // Sends one entry with its sequence number and returns the server's answer for it: whether it
    // was applied, and the value and number now stored.
    auto write = [&](const std::string& value, int seq) {
        auto result =
            call(me, "/v1/user-data/update",
                 {{"entries", {{{"key", "KEY_GEM_USER"}, {"value", value}, {"seq", seq}}}}});
        return result["entries"][0];
    };
    EXPECT_TRUE(write("300", 3)["applied"].get<bool>());
    auto late = write("100", 1);
    EXPECT_FALSE(late["applied"].get<bool>());
    EXPECT_EQ(late["value"], "300");
    EXPECT_EQ(late["seq"], 3);
    // An equal number is refused as well. A write must carry a strictly higher seq than the stored
    // one, so sending the same write twice changes nothing.
    EXPECT_FALSE(write("333", 3)["applied"].get<bool>());
    EXPECT_TRUE(write("400", 4)["applied"].get<bool>());

    // Many writes in flight on several connections, arriving in any order: the highest wins.
    std::vector<std::thread> senders;
    for (int lane = 0; lane < 4; ++lane) {
        senders.emplace_back([&, lane] {
            TestHttpClient client(server_->backendPort());
            // The lanes split the numbers 5 to 100 without overlap: lane 0 sends 100, 96, down to
            // 8, and lane 3 sends 97, 93, down to 5. Each lane begins with its highest, so its
            // later writes are already out of date.
            for (int seq = 100 - lane; seq > 4; seq -= 4) {
                client.post("/v1/user-data/update",
                            Json{{"entries",
                                  {{{"key", "KEY_GEM_USER"},
                                    {"value", std::to_string(seq)},
                                    {"seq", seq}}}}},
                            me.ticket);
            }
        });
    }
    for (auto& sender : senders) sender.join();
    auto stored = call(me, "/v1/user-data/get", Json::object())["data"]["KEY_GEM_USER"];
    // Seq 100 is among the first requests sent, so this fails if a later arrival with a lower
    // number overwrites it.
    EXPECT_EQ(stored["value"], "100");
    EXPECT_EQ(stored["seq"], 100);
}

TEST_P(BackendServerTest, TradesMoveInstancesOnceAndOnlyToAllowedPlayers) {
    auto giver = login("giver");
    auto friendA = login("friend-a");
    auto friendB = login("friend-b");
    auto stranger = login("stranger");
    auto instances = grant(giver.playerId, "skin_gold", 2);
    ASSERT_EQ(instances.size(), 2u);
    ASSERT_EQ(call(giver, "/v1/inventory/get", Json::object())["items"].size(), 2u);

    // Only instances the offerer owns, and no instance in two open trades.
    call(friendA, "/v1/trades/open",
         {{"allowedPlayerIds", {giver.playerId}}, {"offeredInstanceIds", {instances[0]}}}, 403);
    auto opened = call(giver, "/v1/trades/open",
                       {{"allowedPlayerIds", {friendA.playerId, friendB.playerId}},
                        {"offeredInstanceIds", {instances[0]}}});
    std::string tradeId = opened["trade"]["tradeId"];
    EXPECT_EQ(opened["trade"]["status"], "Open");
    call(giver, "/v1/trades/open",
         {{"allowedPlayerIds", {friendA.playerId}}, {"offeredInstanceIds", {instances[0]}}}, 409);

    // A trade is addressed by the offering player together with the trade id, and the same body
    // serves get and accept.
    Json ref{{"offeringPlayerId", giver.playerId}, {"tradeId", tradeId}};
    EXPECT_EQ(call(friendA, "/v1/trades/get", ref)["trade"]["status"], "Open");
    // To a player who is not on the list, reading reports the trade as not found, while accepting
    // it is refused as not allowed.
    call(stranger, "/v1/trades/get", ref, 404);
    EXPECT_EQ(call(stranger, "/v1/trades/accept", ref, 403)["error"], "NotAllowed");
    // The offerer is not on the list of allowed players and cannot accept the trade either.
    call(giver, "/v1/trades/accept", ref, 403);

    // Two allowed players accept at the same moment: exactly one wins.
    std::atomic<int> wins = 0, losses = 0;
    std::vector<std::thread> racers;
    for (const Login* who : {&friendA, &friendB}) {
        racers.emplace_back([&, who] {
            TestHttpClient client(server_->backendPort());
            auto response = client.post("/v1/trades/accept", ref, who->ticket);
            if (response.status == 200) ++wins;
            // Losses are counted by their exact status, so a racer that fails in another way shows
            // up as a missing loss.
            if (response.status == 409) ++losses;
        });
    }
    for (auto& racer : racers) racer.join();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 1);

    auto filled = call(giver, "/v1/trades/get", ref)["trade"];
    EXPECT_EQ(filled["status"], "Filled");
    const Login& winner = filled["acceptedBy"] == friendA.playerId ? friendA : friendB;
    // Compares addresses, which works because winner refers to one of the two local variables and
    // is not a copy.
    const Login& loser = &winner == &friendA ? friendB : friendA;
    auto won = call(winner, "/v1/inventory/get", Json::object())["items"];
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(won[0]["instanceId"], instances[0]);
    EXPECT_EQ(won[0]["itemId"], "skin_gold");
    EXPECT_TRUE(call(loser, "/v1/inventory/get", Json::object())["items"].empty());
    auto kept = call(giver, "/v1/inventory/get", Json::object())["items"];
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["instanceId"], instances[1]);

    // A cancelled trade gives its instance back to the offerer's free items.
    auto second =
        call(giver, "/v1/trades/open",
             {{"allowedPlayerIds", {friendA.playerId}}, {"offeredInstanceIds", {instances[1]}}});
    Json secondRef{{"offeringPlayerId", giver.playerId}, {"tradeId", second["trade"]["tradeId"]}};
    call(giver, "/v1/trades/cancel", {{"tradeId", second["trade"]["tradeId"]}});
    // friendA is on the list, so the 409 comes from the trade being closed and not from a missing
    // permission.
    call(friendA, "/v1/trades/accept", secondRef, 409);
    // An item without a tradeId field is not held by an open trade.
    EXPECT_FALSE(call(giver, "/v1/inventory/get", Json::object())["items"][0].contains("tradeId"));
}

TEST_P(BackendServerTest, GrantNeedsAnExistingPlayer) {
    std::string output;
    auto args = storageArgs();
    for (const char* arg : {"grant-item", "--player", "0000000000000000", "--item", "skin"}) {
        args.push_back(arg);
    }
    // Inserted at the front so that the data directory, like the storage arguments, stands before
    // the command name.
    args.insert(args.begin(), {"--data-dir", dir_.path()});
    EXPECT_NE(ServerProcess::run(args, output), 0);
}

TEST_P(BackendServerTest, RateLimitAnswers429WithRetryAfter) {
    // Lets go of the server from SetUp before start constructs the next one on the same storage.
    server_.reset();
    start({"--title-id", "T1", "--backend-rate-limit", "0.5", "--backend-rate-burst", "3"});
    auto me = login("phone-1");  // the login has its own bucket
    // Uses up the burst of 3. The bucket refills at 0.5 per second, so the next request has to
    // wait 2 seconds for a whole token, which is the Retry-After checked below.
    for (int i = 0; i < 3; ++i) call(me, "/v1/statistics/get", Json::object());
    auto limited = http_->post("/v1/statistics/get", std::string("{}"), me.ticket);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.json()["error"], "TooManyRequests");
    EXPECT_EQ(limited.retryAfter, "2");
    // Another player is not slowed down by the first.
    auto other = login("phone-2");
    call(other, "/v1/statistics/get", Json::object());
}

TEST_P(BackendServerTest, BadHttpIsAnsweredAndTheServerStaysUp) {
    struct Case {
        std::string bytes;
        int status;
    };
    // The 413 case sends no body at all: the declared length is enough for the refusal. The 431
    // case goes over the limit with a single header of 20000 characters.
    const std::vector<Case> cases{
        {"GET /v1/login HTTP/1.1\r\nHost: x\r\n\r\n", 405},
        {"POST /v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n", 413},
        {"POST /v1/login HTTP/1.1\r\nHost: x\r\nX: " + std::string(20000, 'a') + "\r\n\r\n", 431},
        {"NONSENSE\r\n\r\n", 400},
        {"POST /v1/login HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
    };
    for (const auto& testCase : cases) {
        // Failure messages show the first 40 bytes, which tell the cases apart without printing
        // the long header.
        EXPECT_EQ(http_->raw(testCase.bytes).status, testCase.status)
            << testCase.bytes.substr(0, 40);
    }
    login("still-up");
}

// The server dies by SIGKILL in the middle of a burst of writes. After a restart every
// write it acknowledged is there and the database file is sound.
TEST_P(BackendServerTest, KilledDuringWritesKeepsEveryAcknowledgedWrite) {
    auto me = login("phone-1");
    constexpr int kLanes = 4;
    // Each writer touches its own slot and the main thread reads them after the joins, so plain
    // ints are enough. The two counters below are read while the writers run and must be atomic.
    std::vector<int> acknowledged(kLanes, 0);
    std::atomic<int> total = 0, stopped = 0;
    std::vector<std::thread> writers;
    for (int lane = 0; lane < kLanes; ++lane) {
        writers.emplace_back([&, lane] {
            TestHttpClient client(server_->backendPort());
            // Has no end of its own. A lane stops at its first answer other than 200, which the
            // kill brings about.
            for (int seq = 1;; ++seq) {
                auto response = client.post("/v1/user-data/update",
                                            Json{{"entries",
                                                  {{{"key", "lane" + std::to_string(lane)},
                                                    {"value", "v" + std::to_string(seq)},
                                                    {"seq", seq}}}}},
                                            me.ticket);
                if (response.status != 200) {
                    ++stopped;
                    return;
                }
                // Recorded after the 200 has arrived, so it is a lower bound for what must be on
                // disk.
                acknowledged[lane] = seq;
                ++total;
            }
        });
    }
    while (total < 400 && stopped == 0) std::this_thread::yield();
    // Must come before the joins, because the writers keep sending until the server is gone.
    int status = server_->stop(SIGKILL);
    for (auto& writer : writers) writer.join();
    // The wait above also ends when a writer stops early. This tells such a failure apart from the
    // planned kill.
    ASSERT_GE(total, 400) << "writes failed before the kill";
    ASSERT_TRUE(WIFSIGNALED(status));

    start();
    // Does not create the account, so a lost account fails here instead of being replaced by a
    // new, empty one.
    auto again = login("phone-1", false);
    EXPECT_EQ(again.playerId, me.playerId);
    auto data = call(again, "/v1/user-data/get", Json::object())["data"];
    for (int lane = 0; lane < kLanes; ++lane) {
        auto stored = data["lane" + std::to_string(lane)];
        ASSERT_TRUE(stored.is_object()) << lane;
        // A write that arrived but whose answer was lost may be there too, never less.
        EXPECT_GE(stored["seq"].get<int>(), acknowledged[lane]);
        // Value and number must come from the same write. If 120 was acknowledged and 121 is
        // stored, the value has to be v121.
        EXPECT_EQ(stored["value"], "v" + std::to_string(stored["seq"].get<int>()));
    }
    // The server is stopped before the test opens the database file itself.
    server_->stop(SIGTERM);
    if (onPostgres()) return;
    ludo::server::SqliteDatabase db(ludo::server::BackendService::databasePath(dir_.path()));
    EXPECT_EQ(db.integrityCheck(), "ok");
}

INSTANTIATE_TEST_SUITE_P(Storages, BackendServerTest,
                         ::testing::Values(Storage::Sqlite, Storage::Postgres),
                         [](const auto& info) {
                             // Becomes the last part of the test name, so a filter can pick one
                             // storage by name instead of by index.
                             return info.param == Storage::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
