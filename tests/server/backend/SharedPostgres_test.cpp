// Two ludo-server processes serving one PostgreSQL database, racing on the same records.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "tests/server/backend/TestPostgres.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TestHttpClient.h"

namespace {

using ludo::testing::ServerProcess;
using ludo::testing::TempDir;
using ludo::testing::TestHttpClient;
using ludo::testing::TestPostgres;
using Json = nlohmann::json;

// Starts two ludo-server processes on one PostgreSQL schema and checks that records stay
// consistent when both are asked at once. SetUp launches the pair, and race runs a body in two
// threads, each with a client connected to its own process. The tests race account creation,
// writes of one key and the acceptance of a trade, then compare the answers with what is stored.
// The processes share the schema but not a data directory, so what one knows of the other's work
// has to come through the database.
class SharedPostgresTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!postgres_.available()) GTEST_SKIP() << postgres_.why();
        for (auto& server : servers_) {
            // Both get the same storage URL. The difference of the two addresses is the index of
            // the server, 0 or 1, and picks a data directory of its own for each.
            server = std::make_unique<ServerProcess>(
                std::vector<std::string>{"--title-id", "T1", "--storage", postgres_.url(),
                                         "--backend-rate-limit", "1e6", "--backend-rate-burst",
                                         "1e6"},
                dirs_[&server - servers_].path());
        }
    }

    std::uint16_t port(int which) const { return servers_[which]->backendPort(); }

    // The players log in on the first process; their tickets work on both.
    std::pair<std::string, std::string> login(const std::string& device) {
        TestHttpClient client(port(0));
        auto json =
            client
                .post("/v1/login",
                      Json{{"titleId", "T1"}, {"deviceId", device}, {"createAccount", true}})
                .json();
        return {json.value("playerId", ""), json.value("sessionTicket", "")};
    }

    // Runs one body per process at the same moment.
    template <typename Body>
    void race(Body body) {
        // Works as a starting gate. Each thread builds its client first, then counts itself in and
        // waits for the other, so the setup time does not separate the two calls. The body runs in
        // both threads at once and must write to separate slots.
        std::atomic<int> ready = 0;
        std::vector<std::thread> racers;
        for (int which = 0; which < 2; ++which) {
            racers.emplace_back([&, which] {
                TestHttpClient client(port(which));
                ++ready;
                while (ready < 2) std::this_thread::yield();
                body(which, client);
            });
        }
        for (auto& racer : racers) racer.join();
    }

    // Declared first and so destroyed last: the schema is dropped after both server objects are
    // gone.
    TestPostgres postgres_;
    TempDir dirs_[2];
    std::unique_ptr<ServerProcess> servers_[2];
};

TEST_F(SharedPostgresTest, OneDeviceLoggingInOnBothProcessesGetsOneAccount) {
    // Each round uses a new device, because creation can be raced only while the account does not
    // exist yet.
    for (int round = 0; round < 5; ++round) {
        std::string ids[2];
        race([&](int which, TestHttpClient& client) {
            ids[which] = client
                             .post("/v1/login", Json{{"titleId", "T1"},
                                                     {"deviceId", "d" + std::to_string(round)},
                                                     {"createAccount", true}})
                             .json()
                             .value("playerId", "");
        });
        // Two failed logins would both leave an empty id and compare equal, so this check is
        // needed beside the next one.
        EXPECT_FALSE(ids[0].empty());
        EXPECT_EQ(ids[0], ids[1]) << round;
    }
}

TEST_F(SharedPostgresTest, WritesOfOneKeyFromTwoProcessesKeepTheNewest) {
    auto [player, ticket] = login("phone");
    // Each process gets every other number, in a shuffled order.
    race([&, ticket = ticket](int which, TestHttpClient& client) {
        std::vector<int> seqs;
        // Process 0 sends 1, 3, up to 199 and process 1 sends 2, 4, up to 200, so no number is
        // sent twice.
        for (int seq = 1 + which; seq <= 200; seq += 2) seqs.push_back(seq);
        // The seed is the process index, so a failing run can be repeated with the same two
        // orders.
        std::shuffle(seqs.begin(), seqs.end(), std::mt19937(static_cast<unsigned>(which)));
        for (int seq : seqs) {
            auto answer = client.post(
                "/v1/user-data/update",
                Json{{"entries",
                      {{{"key", "K"}, {"value", "v" + std::to_string(seq)}, {"seq", seq}}}}},
                ticket);
            // ASSERT leaves only the lambda, so the other process finishes its writes before the
            // test continues.
            ASSERT_EQ(answer.status, 200) << answer.body;
            auto entry = answer.json()["entries"][0];
            // What the answer says is stored is never older than the write it answers.
            EXPECT_GE(entry["seq"].get<int>(), seq);
            // The stored entry may be newer than the one sent: a write of 7 can be answered with
            // seq 150, and then the value must be v150.
            EXPECT_EQ(entry["value"], "v" + std::to_string(entry["seq"].get<int>()));
        }
    });
    TestHttpClient client(port(1));
    auto stored = client.post("/v1/user-data/get", Json::object(), ticket).json()["data"]["K"];
    EXPECT_EQ(stored["seq"], 200);
    EXPECT_EQ(stored["value"], "v200");
}

TEST_F(SharedPostgresTest, ATradeAcceptedOnBothProcessesAtOnceMovesOnce) {
    auto [giver, giverTicket] = login("giver");
    auto [friendA, ticketA] = login("friend-a");
    auto [friendB, ticketB] = login("friend-b");
    constexpr int kTrades = 5;
    std::string output;
    ASSERT_EQ(ServerProcess::run({"--storage", postgres_.url(), "grant-item", "--player", giver,
                                  "--item", "skin", "--count", std::to_string(kTrades)},
                                 output),
              0)
        << output;
    TestHttpClient client(port(0));
    auto items = client.post("/v1/inventory/get", Json::object(), giverTicket).json()["items"];
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kTrades));

    // One trade per instance, which gives five separate races.
    for (const auto& item : items) {
        auto opened = client.post("/v1/trades/open",
                                  Json{{"allowedPlayerIds", {friendA, friendB}},
                                       {"offeredInstanceIds", {item["instanceId"]}}},
                                  giverTicket);
        ASSERT_EQ(opened.status, 200) << opened.body;
        Json ref{{"offeringPlayerId", giver}, {"tradeId", opened.json()["trade"]["tradeId"]}};
        // One slot per racer, so the threads share no variable that they write.
        int statuses[2] = {0, 0};
        race([&](int which, TestHttpClient& racer) {
            statuses[which] =
                racer.post("/v1/trades/accept", ref, which == 0 ? ticketA : ticketB).status;
        });
        // Either player may win, so the pair is sorted first: 409 and 200 become 200 and 409.
        std::sort(std::begin(statuses), std::end(statuses));
        EXPECT_EQ(statuses[0], 200);
        EXPECT_EQ(statuses[1], 409);
    }
    auto owned = [&](const std::string& ticket) {
        return client.post("/v1/inventory/get", Json::object(), ticket).json()["items"].size();
    };
    // How the wins are split is left to chance, for example 3 and 2, but the sum must equal the
    // number of trades. A higher sum would mean an instance was handed out twice.
    EXPECT_EQ(owned(ticketA) + owned(ticketB), static_cast<std::size_t>(kTrades));
    EXPECT_EQ(owned(giverTicket), 0u);
}

}  // namespace
