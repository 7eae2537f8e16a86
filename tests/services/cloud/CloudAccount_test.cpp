// The cloud account of the game against a real ludo-server: a reinstall gets its
// balances and skins back, the leaderboard ranks two players, and a server that goes away
// and comes back loses nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/backend/HttpBackendClient.h"
#include "services/LDCloudManager.h"
#include "services/LDLeaderBoard.h"
#include "tests/data/ProfileFixture.h"
#include "tests/support/ServerProcess.h"

namespace {

using namespace TARN::LUDO;
using namespace ludo::backend;
using ludo::testing::ServerProcess;
using ludo::testing::TempDir;

// Holds one player's side at a time: profile folder, client and cloud manager. A second player or
// a reinstall replaces all three, while the server keeps the accounts.
class CloudAccountTest : public ProfileFixture {
protected:
    void TearDown() override {
        // The manager was started with a reference to the client, so it stops before the client is
        // destroyed.
        LDCloudManager::Stop();
        client_.reset();
        ProfileFixture::TearDown();
        for (const auto& folder : extraFolders_) std::filesystem::remove_all(folder);
    }

    // Another profile folder, as after a reinstall; with the given installation identifier.
    void reinstall(const std::string& deviceId) {
        LDCloudManager::Stop();
        client_.reset();
        // Appends to the folder's name itself rather than adding a subfolder, so the new profile
        // lies beside the old one.
        folder_ += "_again";
        extraFolders_.push_back(folder_);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // Written before newRun so that the new run finds it. The same identifier leads back to
        // the same account, a different one makes another player.
        std::ofstream(folder_ / TARN::CORE::WebConfig::kDeviceIdFile) << deviceId << "\n";
        newRun();
    }

    // Replaces the client, so an earlier manager must be stopped first, as reinstall does.
    LDCloudManager& startCloud(std::uint16_t port) {
        BackendConfig config;
        config.port = port;
        // Shorter than the 5 seconds waitFor allows by default, so a request that times out can
        // still report its failure within one wait.
        config.requestTimeoutSeconds = 2;
        client_ = std::make_unique<HttpBackendClient>(config, queue_);
        return LDCloudManager::Start(*client_, TARN::CORE::WebConfig::Instance().DevideID());
    }

    // Drains the queue until the condition holds or some seconds passed.
    template <typename Condition>
    bool waitFor(Condition condition, double seconds = 5) {
        // The clock counts in whole ticks, so seconds given as a double need an explicit cast.
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
        // Sleeps only when the queue had nothing to run, so a burst of answers is worked off
        // without pauses.
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            if (!queue_.drain()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Tested once more, so a condition met just at the deadline still counts.
        return condition();
    }

    // The account's stored value of a key, read by another client of the same device. Each
    // read is a login, and logins of a device are rate-limited: polls are spaced out.
    std::string stored(std::uint16_t port, const std::string& key) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        BackendConfig config;
        config.port = port;
        HttpBackendClient reader(config, queue_);
        bool loggedIn = false;
        reader.login(TARN::CORE::WebConfig::Instance().DevideID(), false,
                     [&](const BackendResult<LoginResult>&) { loggedIn = true; });
        waitFor([&] { return loggedIn; });
        // Empty until the answer comes. A failed read and a missing key both give "", and so does
        // a timeout, so callers should wait for a value that is not empty.
        std::optional<std::string> value;
        reader.getUserData([&](const BackendResult<DataMap>& result) {
            value = result.ok() && result.value().count(key) ? result.value().at(key) : "";
        });
        waitFor([&] { return value.has_value(); });
        return value.value_or("");
    }

    // Lets every answer in flight arrive.
    void settle() {
        // The condition is never true, so the queue is drained for the full 0.3 seconds.
        waitFor([] { return false; }, 0.3);
    }

    // Declared before the client, which is handed a reference to it, and therefore destroyed after
    // it.
    eng::MainThreadQueue queue_;
    std::unique_ptr<HttpBackendClient> client_;
    std::vector<std::filesystem::path> extraFolders_;
};

TEST_F(CloudAccountTest, AReinstallOnTheSameDeviceGetsBalancesAndSkinsBack) {
    ServerProcess server;
    auto& cloud = startCloud(server.backendPort());
    // The balances are changed only after the merge, so they go up as ordinary writes to an
    // existing account.
    ASSERT_TRUE(waitFor([&] { return cloud.IsMerged(); }));
    LDDataManager::setPlayerChip(5000);
    LDDataManager::setPlayerGem(12);
    LDDataManager::SetBuySkinLudo({"WOOD", "CANDY"});
    LDDataManager::Cloud->SetSkinUserOnline(LDDataManager::GetSaveBuySkinText());  // as a purchase
    ASSERT_TRUE(waitFor([&] {
        return stored(server.backendPort(), LDCloudManager::KEY_SKIN_LUDO_ONLINE) ==
               LDDataManager::GetSaveBuySkinText();
    }));
    // Despite its name this key holds the chip balance: 5000 is the chip value set above, the gems
    // are 12.
    ASSERT_TRUE(waitFor(
        [&] { return stored(server.backendPort(), LDCloudManager::KEY_GEM_USER) == "5000"; }));
    const std::string device = TARN::CORE::WebConfig::Instance().DevideID();

    reinstall(device);
    ASSERT_EQ(TARN::CORE::WebConfig::Instance().DevideID(), device);
    // A different local balance shows that the merge replaces it with the account's 5000 and does
    // not just fill an empty profile.
    LDDataManager::setPlayerChip(50);
    auto& again = startCloud(server.backendPort());
    ASSERT_TRUE(waitFor([&] { return again.IsMerged(); }));
    EXPECT_EQ(LDDataManager::getPlayerChip(), 5000);
    EXPECT_EQ(LDDataManager::getPlayerGem(), 12);
    EXPECT_EQ(LDDataManager::GetBuySkinLudo(), (std::vector<std::string>{"WOOD", "CANDY"}));
}

TEST_F(CloudAccountTest, TheGoldLeaderboardShowsBothPlayersInOrder) {
    ServerProcess server;
    LDDataManager::setPlayerChip(300);
    auto& first = startCloud(server.backendPort());
    ASSERT_TRUE(waitFor([&] { return first.IsMerged(); }));
    // A copy, because the second player's login overwrites the shared identifier.
    const std::string firstId = LDCloudManager::UserIDCloud;

    // Another identifier makes this a second account on the same server.
    reinstall("00000000000000000000000000000002");
    LDDataManager::setPlayerChip(900);
    auto& second = startCloud(server.backendPort());
    ASSERT_TRUE(waitFor([&] { return second.IsMerged(); }));
    std::optional<LDLeaderBoard::Standing> standing;
    LDLeaderBoard::Init([&](const LDLeaderBoard::Standing& s) { standing = s; });
    ASSERT_TRUE(waitFor([&] { return standing.has_value(); }));
    ASSERT_EQ(standing->top.size(), 2u);
    EXPECT_EQ(standing->top[0].playerId, LDCloudManager::UserIDCloud.get());
    EXPECT_EQ(standing->top[0].value, 900);
    EXPECT_EQ(standing->top[1].playerId, firstId);
    EXPECT_EQ(standing->top[1].value, 300);
    // Positions count from 0: with 900 against 300 this player leads.
    EXPECT_EQ(standing->ownPosition, 0);
}

TEST_F(CloudAccountTest, AServerThatIsStoppedAndRestartedLosesNothing) {
    // Declared before the server and kept through the restart, so the second process finds the
    // accounts of the first.
    TempDir data;
    auto server = std::make_unique<ServerProcess>(std::vector<std::string>{}, data.path());
    // The running client keeps this port, so the restarted server has to listen on it again.
    const std::uint16_t port = server->backendPort();
    auto& cloud = startCloud(port);
    ASSERT_TRUE(waitFor([&] { return cloud.IsMerged(); }));
    LDDataManager::setPlayerChip(1000);
    ASSERT_TRUE(waitFor([&] { return stored(port, LDCloudManager::KEY_GEM_USER) == "1000"; }));

    server->stop();
    server.reset();
    LDDataManager::setPlayerChip(1500);  // reaches no server
    // The failed write is kept for later, and the local balance stays at 1500 meanwhile.
    ASSERT_TRUE(waitFor([&] { return cloud.HasUnsentUploads(); }));
    EXPECT_EQ(LDDataManager::getPlayerChip(), 1500);

    server = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--backend-port", std::to_string(port)}, data.path());
    LDDataManager::setPlayerGem(3);  // answered: the chip write is sent again
    EXPECT_TRUE(waitFor([&] { return stored(port, LDCloudManager::KEY_GEM_USER) == "1500"; }));
    const std::string device = TARN::CORE::WebConfig::Instance().DevideID();

    // An empty profile proves that 1500 and 3 come from the restarted server, not from local data.
    reinstall(device);
    auto& again = startCloud(port);
    ASSERT_TRUE(waitFor([&] { return again.IsMerged(); }));
    EXPECT_EQ(LDDataManager::getPlayerChip(), 1500);
    EXPECT_EQ(LDDataManager::getPlayerGem(), 3);
}

TEST_F(CloudAccountTest, OfflineAtStartThenTheServerComesAndTheNextWriteMerges) {
    TempDir data;
    std::uint16_t port = 0;
    {
        // Started only to obtain a port; the block ends the process, so the first login finds no
        // server there.
        ServerProcess server({}, data.path());
        port = server.backendPort();
    }
    LDDataManager::setPlayerChip(40);
    auto& cloud = startCloud(port);
    // Gives the failed login time to report, so the check below does not just see a login still
    // under way.
    settle();
    EXPECT_FALSE(cloud.IsMerged());
    LDDataManager::setPlayerChip(45);  // tries the login again, in vain
    settle();
    EXPECT_EQ(LDDataManager::getPlayerChip(), 45);

    ServerProcess server({"--backend-port", std::to_string(port)}, data.path());
    // A write without a completed login tries the login again, and this time the server answers.
    LDDataManager::setPlayerChip(60);
    ASSERT_TRUE(waitFor([&] { return cloud.IsMerged(); }));
    // Late answers of the merge must not put an older balance, 40 or 45, back over 60.
    settle();
    EXPECT_EQ(LDDataManager::getPlayerChip(), 60);
}

}  // namespace
