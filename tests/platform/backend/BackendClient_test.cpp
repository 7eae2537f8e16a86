// The same uses of the backend against the fake and against a real ludo-server, so the
// fake the game's tests rely on behaves like the real service.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/backend/FakeBackendClient.h"
#include "platform/backend/HttpBackendClient.h"
#include "platform/purchase/BackendPurchaseService.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TestHttpClient.h"

namespace {

using namespace ludo::backend;
using ludo::testing::ServerProcess;
using ludo::testing::TempDir;

// Captures one delivered result.
template <typename T>
struct Outcome {
    std::optional<BackendResult<T>> result;
    // The thread the callback ran on, which wait() compares with the test's own.
    std::thread::id thread;
    // The returned function points to this Outcome, so the Outcome must stay at the same address
    // until the answer has come or the client is gone.
    BackendClient::Callback<T> callback() {
        return [this](const BackendResult<T>& delivered) {
            result = delivered;
            thread = std::this_thread::get_id();
        };
    }
};

// Runs each test twice: false uses the fake, true an HttpBackendClient against a server process.
// The helpers hide the difference, so a test body asks real() just where its set-up must differ.
class BackendClientTest : public ::testing::TestWithParam<bool> {
protected:
    bool real() const { return GetParam(); }

    void SetUp() override {
        if (real()) {
            // The limits are set far above what the tests need, so bursts such as fifty writes at
            // once are not turned away. The data directory is the one grant() works on.
            server_ = std::make_unique<ServerProcess>(
                std::vector<std::string>{"--backend-rate-limit", "1e6", "--backend-rate-burst",
                                         "1e6"},
                dir_.path());
        }
    }

    // Each call gives a separate client, like another device, but all reach the same accounts:
    // through one server, or through one world shared by the fakes.
    std::unique_ptr<BackendClient> client(const std::string& title = "LUDO") {
        if (real()) {
            BackendConfig config;
            config.port = server_->backendPort();
            config.titleId = title;
            config.requestTimeoutSeconds = 5;
            return std::make_unique<HttpBackendClient>(config, queue_);
        }
        // world_ is still null for the first fake. The world that fake ends up with is stored and
        // passed to later ones, so a second login with device-1 finds the account made by the
        // first.
        auto fake = std::make_unique<FakeBackendClient>(title, queue_, world_);
        world_ = fake->world();
        // A plain pointer, since the test owns the client: fakes_.front() may be used while the
        // first client is alive.
        fakes_.push_back(fake.get());
        return fake;
    }

    // Drains the queue until the outcome arrived (the real server answers within moments).
    template <typename T>
    const BackendResult<T>& wait(Outcome<T>& outcome) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!outcome.result && std::chrono::steady_clock::now() < deadline) {
            // Callbacks run inside drain(), on this thread. The sleep is taken when there was
            // nothing to deliver.
            if (!queue_.drain()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(outcome.result.has_value());
        EXPECT_EQ(outcome.thread, std::this_thread::get_id());
        // A made-up error stands in for a missing answer, so the reference returned below has
        // something to refer to after a time-out.
        if (!outcome.result) outcome.result = BackendResult<T>(BackendError{-1, "Missing", ""});
        return *outcome.result;
    }

    // Runs one call to completion and returns its result.
    template <typename T, typename Call>
    BackendResult<T> run(Call call) {
        Outcome<T> outcome;
        call(outcome.callback());
        return wait(outcome);
    }

    std::unique_ptr<BackendClient> loggedIn(const std::string& device) {
        auto backend = client();
        // With true, an unknown device gets an account and a known one logs in to the account it
        // has, which lets the purchase tests act out a reinstall.
        auto result = run<LoginResult>([&](auto cb) { backend->login(device, true, cb); });
        EXPECT_TRUE(result.ok()) << result.error().code;
        return backend;
    }

    std::vector<std::string> grant(const std::string& player, const std::string& item, int n) {
        if (!real()) return fakes_.front()->grantItems(player, item, n);
        std::string output;
        // A separate command works on the server's data directory. Its first output line is JSON;
        // without instanceIds in it the list comes back empty, which the caller's size check
        // catches.
        ServerProcess::run({"--data-dir", dir_.path(), "grant-item", "--player", player, "--item",
                            item, "--count", std::to_string(n)},
                           output);
        auto line = nlohmann::json::parse(output.substr(0, output.find('\n')), nullptr, false);
        return line.value("instanceIds", std::vector<std::string>{});
    }

    eng::MainThreadQueue queue_;
    // Declared before server_ and so destroyed after it: the server goes before its data directory
    // does.
    TempDir dir_;
    std::unique_ptr<ServerProcess> server_;
    std::shared_ptr<FakeBackendClient::World> world_;
    std::vector<FakeBackendClient*> fakes_;
};

TEST_P(BackendClientTest, LoginCreatesOnceAndResultsArriveOnlyWhenDrained) {
    auto backend = client();
    auto early = run<DataMap>([&](auto cb) { backend->getUserData(cb); });
    EXPECT_EQ(early.error().code, "NotLoggedIn");

    Outcome<LoginResult> login;
    backend->login("device-1", true, login.callback());
    // Nothing has drained the queue yet, so even the fake, which needs no network, must hold back
    // both the result and the logged-in state.
    EXPECT_FALSE(login.result.has_value());
    EXPECT_FALSE(backend->loggedIn());
    auto& first = wait(login);
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(first.value().newlyCreated);
    EXPECT_EQ(backend->playerId(), first.value().playerId);

    auto again = client();
    // With false no account may be made, so success means device-1 was recognised from another
    // client.
    auto second = run<LoginResult>([&](auto cb) { again->login("device-1", false, cb); });
    ASSERT_TRUE(second.ok());
    EXPECT_FALSE(second.value().newlyCreated);
    EXPECT_EQ(second.value().playerId, first.value().playerId);

    // A client delivers only while it lives, so these are kept until their answers came.
    auto third = client();
    auto unknown = run<LoginResult>([&](auto cb) { third->login("device-2", false, cb); });
    EXPECT_EQ(unknown.error().httpStatus, 404);
    EXPECT_EQ(unknown.error().code, "AccountNotFound");
    auto foreign = client("OTHER");
    auto otherTitle = run<LoginResult>([&](auto cb) { foreign->login("device-1", true, cb); });
    EXPECT_EQ(otherTitle.error().code, "InvalidTitle");
}

TEST_P(BackendClientTest, UserAndPublisherDataRoundTrip) {
    auto backend = loggedIn("device-1");
    auto write =
        run<DataWriteResult>([&](auto cb) { backend->updateUserData("KEY_GEM_USER", "5000", cb); });
    ASSERT_TRUE(write.ok());
    EXPECT_TRUE(write.value().applied);
    EXPECT_EQ(write.value().storedValue, "5000");
    // This answer is not checked; the read below shows whether the write arrived. Comparing whole
    // maps also shows that user and publisher data are kept apart.
    run<DataWriteResult>(
        [&](auto cb) { backend->updatePublisherData("RewardPlayWithFriends", "{}", cb); });

    auto user = run<DataMap>([&](auto cb) { backend->getUserData(cb); });
    ASSERT_TRUE(user.ok());
    EXPECT_EQ(user.value(), (DataMap{{"KEY_GEM_USER", "5000"}}));
    auto publisher = run<DataMap>([&](auto cb) { backend->getPublisherData(cb); });
    ASSERT_TRUE(publisher.ok());
    EXPECT_EQ(publisher.value(), (DataMap{{"RewardPlayWithFriends", "{}"}}));
}

TEST_P(BackendClientTest, WritesInFlightKeepTheLastIssued) {
    auto backend = loggedIn("device-1");
    // Sized before any callback is taken, because growing the vector would move the Outcomes the
    // callbacks point to.
    std::vector<Outcome<DataWriteResult>> outcomes(50);
    for (int i = 0; i < 50; ++i) {
        // Issued without waiting for one another. Whatever order they are handled in, the last
        // issued must win, which is 49.
        backend->updateUserData("KEY_GEM_USER", std::to_string(i), outcomes[i].callback());
    }
    for (auto& outcome : outcomes) wait(outcome);
    auto stored = run<DataMap>([&](auto cb) { backend->getUserData(cb); });
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored.value().at("KEY_GEM_USER"), "49");
}

TEST_P(BackendClientTest, StatisticsLeaderboardsAndProfile) {
    std::vector<std::unique_ptr<BackendClient>> players;
    for (int i = 0; i < 4; ++i) {
        players.push_back(loggedIn("device-" + std::to_string(i)));
        auto& player = *players.back();
        run<Done>([&](auto cb) { player.updateDisplayName("P" + std::to_string(i), cb); });
        run<Done>([&](auto cb) {
            player.updateAvatarUrl("https://example.invalid/" + std::to_string(i), cb);
        });
        // Players 0 to 3 score 0, 100, 200 and 0, so P2 leads. Two players tie at 0, so the last
        // row is checked by value and not by name.
        run<Done>([&](auto cb) { player.updateStatistics({{"Gem", 100 * (i % 3)}}, cb); });
    }
    auto stats = run<std::vector<StatisticValue>>([&](auto cb) { players[2]->getStatistics(cb); });
    ASSERT_TRUE(stats.ok());
    ASSERT_EQ(stats.value().size(), 1u);
    EXPECT_EQ(stats.value()[0].value, 200);

    auto top = run<std::vector<LeaderboardEntry>>(
        [&](auto cb) { players[0]->getLeaderboard("Gem", 0, 20, cb); });
    ASSERT_TRUE(top.ok());
    ASSERT_EQ(top.value().size(), 4u);
    EXPECT_EQ(top.value()[0].displayName, "P2");
    EXPECT_EQ(top.value()[0].value, 200);
    EXPECT_EQ(top.value()[3].value, 0);

    // Player 3 adds player 2. The friends' board then holds the friend and player 3 itself,
    // highest first: 200, then 0.
    run<Done>([&](auto cb) { players[3]->addFriend(players[2]->playerId(), cb); });
    auto friends = run<std::vector<LeaderboardEntry>>(
        [&](auto cb) { players[3]->getFriendsLeaderboardAroundPlayer("Gem", 20, cb); });
    ASSERT_TRUE(friends.ok());
    ASSERT_EQ(friends.value().size(), 2u);
    EXPECT_EQ(friends.value()[0].avatarUrl, "https://example.invalid/2");
    EXPECT_EQ(friends.value()[1].playerId, players[3]->playerId());

    auto badLink = run<Done>([&](auto cb) { players[0]->updateAvatarUrl("javascript:x", cb); });
    EXPECT_EQ(badLink.error().httpStatus, 400);
}

TEST_P(BackendClientTest, GiftTradeFromOfferToAcceptance) {
    auto giver = loggedIn("giver");
    auto taker = loggedIn("taker");
    auto stranger = loggedIn("stranger");
    auto items = grant(giver->playerId(), "skin_gold", 1);
    ASSERT_EQ(items.size(), 1u);

    // The offer names the taker, so the stranger's attempt ends in NotAllowed. That refusal must
    // leave the trade open for the taker to accept.
    auto opened =
        run<TradeInfo>([&](auto cb) { giver->openTrade({taker->playerId()}, items, cb); });
    ASSERT_TRUE(opened.ok()) << opened.error().code;
    const auto tradeId = opened.value().tradeId;
    auto status =
        run<TradeInfo>([&](auto cb) { giver->getTradeStatus(giver->playerId(), tradeId, cb); });
    EXPECT_EQ(status.value().status, "Open");

    auto refused =
        run<TradeInfo>([&](auto cb) { stranger->acceptTrade(giver->playerId(), tradeId, cb); });
    EXPECT_EQ(refused.error().code, "NotAllowed");
    auto accepted =
        run<TradeInfo>([&](auto cb) { taker->acceptTrade(giver->playerId(), tradeId, cb); });
    ASSERT_TRUE(accepted.ok()) << accepted.error().code;
    EXPECT_EQ(accepted.value().status, "Filled");
    EXPECT_EQ(accepted.value().acceptedBy, taker->playerId());

    auto owned = run<std::vector<ItemInstance>>([&](auto cb) { taker->getInventory(cb); });
    ASSERT_EQ(owned.value().size(), 1u);
    // The same instance id shows that the item itself changed hands, and the giver's empty
    // inventory that no copy stayed behind.
    EXPECT_EQ(owned.value()[0].instanceId, items[0]);
    EXPECT_EQ(owned.value()[0].itemId, "skin_gold");
    EXPECT_TRUE(
        run<std::vector<ItemInstance>>([&](auto cb) { giver->getInventory(cb); }).value().empty());
    auto twice =
        run<TradeInfo>([&](auto cb) { taker->acceptTrade(giver->playerId(), tradeId, cb); });
    EXPECT_EQ(twice.error().code, "TradeNotOpen");
}

TEST_P(BackendClientTest, APurchaseIsKeptOnceAndComesBackOnAFreshInstall) {
    auto buyer = loggedIn("buyer-device");
    auto first = run<PurchaseReceipt>([&](auto cb) { buyer->buyProduct("RemoveAds", cb); });
    ASSERT_TRUE(first.ok()) << first.error().code;
    EXPECT_EQ(first.value().productId, "RemoveAds");
    EXPECT_EQ(first.value().playerId, buyer->playerId());
    // Buying a product already owned returns the first receipt and makes no second purchase.
    auto again = run<PurchaseReceipt>([&](auto cb) { buyer->buyProduct("RemoveAds", cb); });
    EXPECT_EQ(again.value().purchaseId, first.value().purchaseId);

    // A new client with the same device id plays the fresh install, so the receipt it lists has to
    // come from the account.
    auto reinstalled = loggedIn("buyer-device");
    auto owned = run<std::vector<PurchaseReceipt>>([&](auto cb) { reinstalled->getPurchases(cb); });
    ASSERT_TRUE(owned.ok());
    ASSERT_EQ(owned.value().size(), 1u);
    EXPECT_EQ(owned.value()[0].purchaseId, first.value().purchaseId);
    auto stranger = loggedIn("other-device");
    EXPECT_TRUE(run<std::vector<PurchaseReceipt>>([&](auto cb) { stranger->getPurchases(cb); })
                    .value()
                    .empty());
}

// The store stand-in over either backend: a confirmed payment is bought, a cancelled one
// is not, and ownership is read back from the account.
TEST_P(BackendClientTest, TheStoreStandInBuysOnlyAConfirmedPaymentAndRestoresFromTheAccount) {
    using namespace ludo::purchase;
    const std::vector<Product> catalogue{
        {"RemoveAds", ProductType::NonConsumable, false, "Remove ads", "$1"}};
    // confirm captures this by reference, so changing it between two purchases turns a cancelled
    // payment into a confirmed one.
    bool pay = false;
    int asked = 0;
    auto confirm = [&](const Product&, std::function<void(bool)> answer) {
        ++asked;
        answer(pay);
    };
    // The store's callbacks are of a different type from those Outcome makes, so this waits on a
    // condition, for at most ten seconds.
    auto drainUntil = [&](const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            if (!queue_.drain()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };

    auto backend = loggedIn("store-device");
    BackendPurchaseService store(*backend, catalogue, confirm);
    // Collects the answers of all three stores in turn; its size, from 1 to 4, tells which one has
    // come.
    std::vector<std::pair<Status, bool>> answers;
    auto record = [&](Status status, const std::string&, const Product& product) {
        answers.emplace_back(status, product.active);
    };
    store.buyProduct("RemoveAds", record);
    ASSERT_TRUE(drainUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers[0], std::make_pair(Status::Fail, false));
    pay = true;
    store.buyProduct("RemoveAds", record);
    ASSERT_TRUE(drainUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1], std::make_pair(Status::Success, true));
    EXPECT_EQ(asked, 2);

    auto fresh = loggedIn("store-device");
    BackendPurchaseService reinstalled(*fresh, catalogue, confirm);
    std::vector<Product> products;
    reinstalled.initialize(
        [&](Status status, const std::string&, const std::vector<Product>& found) {
            EXPECT_EQ(status, Status::Success);
            products = found;
        });
    ASSERT_TRUE(drainUntil([&] { return reinstalled.isInitialized(); }));
    ASSERT_EQ(products.size(), 1u);
    // The shared catalogue is const, so the first store can't have marked the product in it:
    // ownership was read from the account.
    EXPECT_TRUE(products[0].active);
    reinstalled.restorePurchases(record);
    ASSERT_TRUE(drainUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers[2], std::make_pair(Status::Success, true));

    auto other = loggedIn("never-paid");
    BackendPurchaseService nothing(*other, catalogue, confirm);
    // Asked without initialize() and with nothing to restore, the store still answers once, with a
    // failure.
    nothing.restorePurchases(record);
    ASSERT_TRUE(drainUntil([&] { return answers.size() == 4; }));
    EXPECT_EQ(answers[3], std::make_pair(Status::Fail, false));
}

TEST_P(BackendClientTest, HouseAdsComeByKindToALoggedInPlayerOnly) {
    auto stranger = client();
    auto early = run<std::optional<AdCreative>>([&](auto cb) { stranger->nextAd("banner", cb); });
    EXPECT_EQ(early.error().code, "NotLoggedIn");

    auto viewer = loggedIn("ad-viewer");
    if (!real()) {
        // Set on the stranger's fake, the first one made, yet seen by the viewer because both
        // share a world. The real server gets none here and must bring its own.
        fakes_.front()->setAdCreatives({{"b", "banner", "ads/b", "ludo://spin"},
                                        {"i", "interstitial", "ads/i", "ludo://online"},
                                        {"r", "rewarded", "ads/r", "ludo://dice"}});
    }
    for (const char* kind : {"banner", "interstitial", "rewarded"}) {
        auto ad = run<std::optional<AdCreative>>([&](auto cb) { viewer->nextAd(kind, cb); });
        ASSERT_TRUE(ad.ok()) << kind << ": " << ad.error().code;
        ASSERT_TRUE(ad.value().has_value()) << kind;
        EXPECT_EQ(ad.value()->kind, kind);
        EXPECT_FALSE(ad.value()->picture.empty());
        EXPECT_EQ(ad.value()->link.rfind("ludo://", 0), 0u);
    }
    auto unknown = run<std::optional<AdCreative>>([&](auto cb) { viewer->nextAd("popup", cb); });
    EXPECT_EQ(unknown.error().code, "InvalidRequest");
}

// The last argument names the two runs, so a failure reads as Fake or Http and not as an index.
INSTANTIATE_TEST_SUITE_P(FakeAndReal, BackendClientTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Http" : "Fake"; });

// What only the real client has: a network, time-outs and a worker thread.
class HttpBackendClientTest : public ::testing::Test {
protected:
    // Returns an empty optional when the time runs out, so callers assert on it before looking
    // inside.
    template <typename T>
    std::optional<BackendResult<T>> drainUntil(Outcome<T>& outcome, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!outcome.result && std::chrono::steady_clock::now() < deadline) {
            if (!queue_.drain()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return outcome.result;
    }

    eng::MainThreadQueue queue_;
    TempDir dir_;
};

TEST_F(HttpBackendClientTest, NoServerGivesANetworkError) {
    std::uint16_t port;
    {
        // Started and stopped at once to learn a port on which this server no longer listens.
        ServerProcess server({}, dir_.path());
        port = server.backendPort();
    }
    BackendConfig config;
    config.port = port;
    HttpBackendClient backend(config, queue_);
    Outcome<LoginResult> outcome;
    backend.login("device", true, outcome.callback());
    auto result = drainUntil(outcome);
    ASSERT_TRUE(result);
    // Status 0 marks a failure without any HTTP answer, unlike a refusal such as 404.
    EXPECT_EQ(result->error().httpStatus, 0);
    EXPECT_EQ(result->error().code, "NetworkError");
    EXPECT_FALSE(backend.loggedIn());
}

TEST_F(HttpBackendClientTest, AServerThatNeverAnswersTimesOut) {
    // A socket that listens but never accepts: connections complete, answers never come.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays 0, so the system picks a free one, and getsockname() below reads it back.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    socklen_t size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);

    BackendConfig config;
    config.port = ntohs(address.sin_port);
    // Far below the five seconds the test waits, so the client's own time-out has to end the call.
    config.requestTimeoutSeconds = 0.2;
    HttpBackendClient backend(config, queue_);
    Outcome<LoginResult> outcome;
    backend.login("device", true, outcome.callback());
    auto result = drainUntil(outcome, 5);
    // Closed before the assertion, which leaves the function when it fails.
    close(listener);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error().code, "NetworkError");
    EXPECT_EQ(result->error().message, "timed out");
}

TEST_F(HttpBackendClientTest, AWriteBeatenByAnotherRunsNumberIsSentAgainAboveIt) {
    ServerProcess server({}, dir_.path());
    BackendConfig config;
    config.port = server.backendPort();
    HttpBackendClient backend(config, queue_);
    Outcome<LoginResult> login;
    backend.login("device", true, login.callback());
    ASSERT_TRUE(drainUntil(login));

    // An earlier install whose clock ran far ahead left a huge number on the key.
    ludo::testing::TestHttpClient raw(server.backendPort());
    // The same title and device as above, so this session writes to the same account.
    auto other = raw.post(
        "/v1/login",
        nlohmann::json{{"titleId", "LUDO"}, {"deviceId", "device"}, {"createAccount", false}});
    std::string ticket = other.json()["sessionTicket"];
    // The raw write states its own number. 4e18 is below the signed 64-bit limit of about 9.2e18,
    // so there is still room above it for the number the client must send.
    raw.post(
        "/v1/user-data/update",
        nlohmann::json{{"entries", {{{"key", "KEY_GEM_USER"}, {"value", "old"}, {"seq", 4e18}}}}},
        ticket);

    Outcome<DataWriteResult> write;
    backend.updateUserData("KEY_GEM_USER", "new", write.callback());
    auto result = drainUntil(write);
    ASSERT_TRUE(result && result->ok());
    // The caller hears about the attempt that got through, not the one that lost to the stored
    // number.
    EXPECT_TRUE(result->value().applied);
    EXPECT_EQ(result->value().storedValue, "new");
}

TEST_F(HttpBackendClientTest, DestroyingTheClientDropsPendingResults) {
    ServerProcess server({}, dir_.path());
    BackendConfig config;
    config.port = server.backendPort();
    // Declared outside the block to outlive the client, so a callback that ran after all would be
    // seen here.
    Outcome<LoginResult> outcome;
    {
        HttpBackendClient backend(config, queue_);
        backend.login("device", true, outcome.callback());
        // Gives the answer time to reach the queue, so the later drain can meet a result already
        // waiting and not just an unfinished request.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    queue_.drain();
    EXPECT_FALSE(outcome.result.has_value());
}

}  // namespace
