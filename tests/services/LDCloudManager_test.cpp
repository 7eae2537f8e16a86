/*
 * Checks how the cloud manager joins the local profile with the account held by a fake backend,
 * and how later writes reach it. Several clients share one backend world, so a test can fill or
 * read an account through a second client without touching the manager. Requests and answers pass
 * through one queue, and a test settles it before looking at results. A merge takes the larger
 * balance and the union of skins; after it, the latest local write wins. The last tests cover the
 * leaderboard and the tallies of games with friends.
 */
#include "services/LDCloudManager.h"

#include <gtest/gtest.h>

#include "platform/backend/FakeBackendClient.h"
#include "services/LDLeaderBoard.h"
#include "services/LDRewardPlayWithFriends.h"
#include "tests/data/ProfileFixture.h"

namespace {

using namespace TARN::LUDO;
using namespace ludo::backend;

constexpr const char* kDevice = "0123456789abcdef0123456789abcdef";

class CloudManagerTest : public ProfileFixture {
protected:
    void TearDown() override {
        // The manager is static and works on a client owned by the fixture, so it must stop before
        // the client and the profile go away.
        LDCloudManager::Stop();
        ProfileFixture::TearDown();
    }

    // An account of kDevice already holding the given user data.
    void seedAccount(const DataMap& data, const std::string& device = kDevice) {
        FakeBackendClient other("LUDO", queue_, world_);
        other.login(device, true, nullptr);
        // The login has to be answered before the writes below, which belong to the logged-in
        // account.
        queue_.drain();
        for (const auto& [key, value] : data) other.updateUserData(key, value, nullptr);
        queue_.drain();
    }

    LDCloudManager& start(const std::string& device = kDevice) {
        auto& cloud = LDCloudManager::Start(client_, device);
        settle();
        return cloud;
    }

    void settle() {
        // An answer may queue a further request, so one drain is not enough. The limit of 20
        // rounds keeps an endless retry from hanging the test.
        for (int i = 0; i < 20 && !queue_.empty(); ++i) queue_.drain();
    }

    DataMap accountData(const std::string& device = kDevice) {
        // A separate client shows what the backend really holds, not what the manager believes it
        // has sent.
        FakeBackendClient reader("LUDO", queue_, world_);
        reader.login(device, true, nullptr);
        queue_.drain();
        DataMap data;
        reader.getUserData([&](const BackendResult<DataMap>& result) { data = result.value(); });
        queue_.drain();
        return data;
    }

    eng::MainThreadQueue queue_;
    // Declared before client_ and world_, which are both initialised from it; members are set up
    // in the order they are declared.
    std::unique_ptr<FakeBackendClient> owned_ = std::make_unique<FakeBackendClient>("LUDO", queue_);
    FakeBackendClient& client_ = *owned_;
    std::shared_ptr<FakeBackendClient::World> world_ = client_.world();
};

TEST_F(CloudManagerTest, MergeTakesTheLargerBalanceAndUploadsTheLocalOneWhenLarger) {
    struct Case {
        std::int64_t localChips, remoteChips, expectChips;
        std::string expectUploaded;
    };
    // 50 against 5000 takes the account's 5000, and 8000 against 5000 keeps and uploads 8000. The
    // -1 stands for an account with no balance stored, so the local 300 is uploaded.
    for (const Case& c : {Case{50, 5000, 5000, "5000"}, Case{8000, 5000, 8000, "8000"},
                          Case{300, -1, 300, "300"}}) {
        SCOPED_TRACE(c.localChips);
        // Each case is another device, so another account of the same backend.
        const std::string device = "device-" + std::to_string(c.localChips);
        // No manager may be running while the local balance is set, or the write could be uploaded
        // ahead of the merge under test.
        LDCloudManager::Stop();
        FakeBackendClient client("LUDO", queue_, world_);
        LDDataManager::setPlayerChip(c.localChips);
        if (c.remoteChips >= 0)
            seedAccount({{LDCloudManager::KEY_GEM_USER, std::to_string(c.remoteChips)}}, device);
        auto& cloud = LDCloudManager::Start(client, device);
        settle();
        EXPECT_TRUE(cloud.IsMerged());
        EXPECT_FALSE(LDCloudManager::UserIDCloud->empty());
        EXPECT_EQ(LDDataManager::getPlayerChip(), c.expectChips);
        EXPECT_EQ(accountData(device)[LDCloudManager::KEY_GEM_USER], c.expectUploaded);
        // The client is local to this loop, so the manager must let go of it before the case ends.
        LDCloudManager::Stop();
    }
}

TEST_F(CloudManagerTest, UnreadableRemoteBalanceIsIgnored) {
    LDDataManager::setPlayerGem(7);
    // Reading just the leading digits would give 12, which beats the local 7. The text must be
    // refused as a whole, and the account is then overwritten with 7.
    seedAccount({{LDCloudManager::KEY_GEM_SKIN_USER, "12abc"}});
    start();
    EXPECT_EQ(LDDataManager::getPlayerGem(), 7);
    EXPECT_EQ(accountData()[LDCloudManager::KEY_GEM_SKIN_USER], "7");
}

TEST_F(CloudManagerTest, SkinsAreUploadedWhenMissingAndJoinedWhenBothHoldSome) {
    LDDataManager::SetBuySkinLudo({"WOOD"});
    const std::string localText = LDDataManager::GetSaveBuySkinText();
    start();
    EXPECT_EQ(accountData()[LDCloudManager::KEY_SKIN_LUDO_ONLINE], localText);

    // While stopped, the profile is switched to CANDY alone and the account still holds WOOD. The
    // merge lists the account's skins first and then the local ones.
    LDCloudManager::Stop();
    LDDataManager::SetBuySkinLudo({"CANDY"});
    LDCloudManager::Start(client_, kDevice);
    settle();
    EXPECT_EQ(LDDataManager::GetBuySkinLudo(), (std::vector<std::string>{"WOOD", "CANDY"}));
    EXPECT_EQ(accountData()[LDCloudManager::KEY_SKIN_LUDO_ONLINE],
              LDDataManager::GetSaveBuySkinText());
}

TEST_F(CloudManagerTest, EveryBalanceAndSkinWriteIsUploadedAndTheLastWins) {
    start();
    // The last value is the smallest, which shows that after the merge the newest write counts and
    // not the largest.
    for (std::int64_t chips : {100, 250, 90}) LDDataManager::setPlayerChip(chips);
    LDDataManager::setPlayerGem(4);
    LDDataManager::SetBuySkinLudo({"GOLD_SKIN"});
    LDDataManager::Cloud->SetSkinUserOnline(LDDataManager::GetSaveBuySkinText());  // as a purchase
    settle();
    auto data = accountData();
    EXPECT_EQ(data[LDCloudManager::KEY_GEM_USER], "90");
    EXPECT_EQ(data[LDCloudManager::KEY_GEM_SKIN_USER], "4");
    EXPECT_EQ(data[LDCloudManager::KEY_SKIN_LUDO_ONLINE], LDDataManager::GetSaveBuySkinText());
}

TEST_F(CloudManagerTest, OfflineStartPlaysOnAndTheNextWriteLogsInAndMerges) {
    seedAccount({{LDCloudManager::KEY_GEM_USER, "5000"}});
    client_.setReachable(false);
    LDDataManager::setPlayerChip(40);
    auto& cloud = start();
    EXPECT_FALSE(cloud.IsMerged());
    EXPECT_TRUE(LDCloudManager::UserIDCloud->empty());
    // This write finds no server either. The local balance must stand and the game goes on.
    LDDataManager::setPlayerChip(60);
    settle();
    EXPECT_EQ(LDDataManager::getPlayerChip(), 60);

    client_.setReachable(true);
    // This write is what makes the manager log in again. The merge then finds 5000 in the account,
    // which is larger than 70 and replaces it.
    LDDataManager::setPlayerChip(70);
    settle();
    EXPECT_TRUE(cloud.IsMerged());
    EXPECT_EQ(LDDataManager::getPlayerChip(), 5000);
}

TEST_F(CloudManagerTest, AnUploadThatFoundNoServerIsSentAgainWithTheValueOfThatMoment) {
    start();
    client_.setReachable(false);
    LDDataManager::setPlayerGem(9);
    settle();
    client_.setReachable(true);
    // Writing the chips also sends the gems that failed before, so both values reach the account.
    LDDataManager::setPlayerChip(123);
    settle();
    auto data = accountData();
    EXPECT_EQ(data[LDCloudManager::KEY_GEM_SKIN_USER], "9");
    EXPECT_EQ(data[LDCloudManager::KEY_GEM_USER], "123");
}

TEST_F(CloudManagerTest, AnswersArrivingAfterStopAreDropped) {
    LDCloudManager::Start(client_, kDevice);
    // Stopped before the queue is drained, so the login answer is still on its way and must not
    // revive the manager or set the user id.
    LDCloudManager::Stop();
    settle();
    EXPECT_EQ(LDCloudManager::Instance(), nullptr);
    EXPECT_TRUE(LDCloudManager::UserIDCloud->empty());
}

TEST_F(CloudManagerTest, GoldLeaderboardRanksTheHighestChipCount) {
    FakeBackendClient rival("LUDO", queue_, world_);
    rival.login("rival-device", true, nullptr);
    queue_.drain();
    rival.updateStatistics({{LDLeaderBoard::GOLD, 700}}, nullptr);
    LDDataManager::setPlayerChip(900);
    // Ranked by the current 100, the player would come second behind the rival's 700. The expected
    // 900 proves that the high score is what gets sent.
    LDDataManager::setPlayerChip(100);  // the high score stays 900
    start();
    std::optional<LDLeaderBoard::Standing> standing;
    LDLeaderBoard::Init([&](const LDLeaderBoard::Standing& s) { standing = s; });
    settle();
    ASSERT_TRUE(standing);
    ASSERT_EQ(standing->top.size(), 2u);
    EXPECT_EQ(standing->top[0].value, 900);
    EXPECT_EQ(standing->top[1].value, 700);
    // Positions count from zero, so this is first place.
    EXPECT_EQ(standing->ownPosition, 0);
}

TEST_F(CloudManagerTest, ChipStatisticIsClampedToThirtyTwoBits) {
    // The first value exceeds the largest signed 32-bit number and is cut down to it; a negative
    // one becomes 0.
    EXPECT_EQ(ClampStatistic(5'000'000'000), 2147483647);
    EXPECT_EQ(ClampStatistic(-5), 0);
}

// Friend-play tallies.
TEST_F(CloudManagerTest, FriendTallyCountsNewAndKnownFriends) {
    LDRewardPlayWithFriends::CountPlayWithFriends("A", 1);
    auto [ids, counts] = LDRewardPlayWithFriends::GetSavePlayWithFriends();
    EXPECT_EQ(ids, (std::vector<std::string>{"A"}));
    EXPECT_EQ(counts, (std::vector<std::string>{"1"}));
    // A known friend gains one game whatever number is passed, so A goes to 2 and not to 7 or 8.
    // Ids and counts are two lists matched by position.
    LDRewardPlayWithFriends::CountPlayWithFriends("A", 7);
    LDRewardPlayWithFriends::CountPlayWithFriends("B", 1);
    std::tie(ids, counts) = LDRewardPlayWithFriends::GetSavePlayWithFriends();
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(counts, (std::vector<std::string>{"2", "1"}));
}

TEST_F(CloudManagerTest, FriendTallyFetchedDuringACountKeepsBothSides) {
    start();
    // Another installation of the account counted A three times and C once.
    LDRewardPlayWithFriends::UpdateDataPlayWithFriends(
        eng::JsonRecord::write(PlayWithFriends{{"A", "C"}, {"3", "1"}}));
    settle();
    // The local tally is made unreadable, so the next count has to build on what the account
    // holds. B is added behind A and C, whose counts of 3 and 1 stay.
    LDRewardPlayWithFriends::SetNumberPlayWithFriends("not json");
    LDRewardPlayWithFriends::CountPlayWithFriends("B", 1);
    settle();
    auto [ids, counts] = LDRewardPlayWithFriends::GetSavePlayWithFriends();
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "1", "1"}));
    FakeBackendClient reader("LUDO", queue_, world_);
    reader.login(kDevice, true, nullptr);
    queue_.drain();
    std::string remote;
    reader.getPublisherData([&](const BackendResult<DataMap>& result) {
        remote = result.value().at(LDRewardPlayWithFriends::kPublisherKey);
    });
    queue_.drain();
    // The account must hold the very text kept locally, so B's count was uploaded as well.
    EXPECT_EQ(remote, LDRewardPlayWithFriends::GetNumberPlayWithFriends());
}

}  // namespace
