#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "platform/backend/BackendClient.h"

namespace ludo::backend {

// An in-memory backend for tests, with the rules of the real one (title check, newest
// write wins, leaderboard order, trades only for allowed players). Results are posted to
// the queue like the real client's, so they arrive on the next drain. Several clients can
// share one world to play different players.
class FakeBackendClient final : public BackendClient {
public:
    struct World;

    explicit FakeBackendClient(std::string titleId = "LUDO",
                               eng::MainThreadQueue& queue = eng::MainThreadQueue::main(),
                               std::shared_ptr<World> world = nullptr);
    ~FakeBackendClient() override;

    // The world this client lives in, to hand to another client.
    std::shared_ptr<World> world() const { return world_; }
    // Without network every call fails with NetworkError.
    void setReachable(bool reachable);
    // The operator's grant: instances of an item for a player; returns their identifiers.
    std::vector<std::string> grantItems(const std::string& playerId, const std::string& itemId,
                                        int count);
    // The house advertisements the fake server hands out, in turn; none fills nothing.
    void setAdCreatives(std::vector<AdCreative> creatives);
    // How many calls this client has made (to check that a caller did or did not call).
    int calls() const { return calls_; }
    // Every analytics event the world received, in arrival order.
    const std::vector<AnalyticsEvent>& analyticsEvents() const;

    void login(const std::string& deviceId, bool createAccount,
               Callback<LoginResult> done) override;
    const std::string& playerId() const override { return playerId_; }

    void getUserData(Callback<DataMap> done) override;
    void updateUserData(const std::string& key, const std::string& value,
                        Callback<DataWriteResult> done) override;
    void getPublisherData(Callback<DataMap> done) override;
    void updatePublisherData(const std::string& key, const std::string& value,
                             Callback<DataWriteResult> done) override;

    void updateStatistics(const std::vector<StatisticValue>& values, Callback<Done> done) override;
    void getStatistics(Callback<std::vector<StatisticValue>> done) override;
    void getLeaderboard(const std::string& statistic, int startPosition, int maxCount,
                        Callback<std::vector<LeaderboardEntry>> done) override;
    void getFriendsLeaderboardAroundPlayer(const std::string& statistic, int maxCount,
                                           Callback<std::vector<LeaderboardEntry>> done) override;
    void addFriend(const std::string& playerId, Callback<Done> done) override;
    void logAnalytics(const std::vector<AnalyticsEvent>& events, Callback<Done> done) override;

    void updateDisplayName(const std::string& name, Callback<Done> done) override;
    void updateAvatarUrl(const std::string& url, Callback<Done> done) override;

    void getInventory(Callback<std::vector<ItemInstance>> done) override;
    void openTrade(const std::vector<std::string>& allowedPlayerIds,
                   const std::vector<std::string>& offeredInstanceIds,
                   Callback<TradeInfo> done) override;
    void getTradeStatus(const std::string& offeringPlayerId, const std::string& tradeId,
                        Callback<TradeInfo> done) override;
    void acceptTrade(const std::string& offeringPlayerId, const std::string& tradeId,
                     Callback<TradeInfo> done) override;
    void cancelTrade(const std::string& tradeId, Callback<TradeInfo> done) override;
    void buyProduct(const std::string& productId, Callback<PurchaseReceipt> done) override;
    void getPurchases(Callback<std::vector<PurchaseReceipt>> done) override;
    void nextAd(const std::string& kind, Callback<std::optional<AdCreative>> done) override;

private:
    // Runs the operation now (unless offline or logged out) and posts its outcome.
    template <typename T, typename Operation>
    void answer(Callback<T> done, bool needsLogin, Operation operation);

    std::string titleId_;
    eng::MainThreadQueue& queue_;
    std::shared_ptr<World> world_;
    std::shared_ptr<bool> alive_;
    std::string playerId_;
    std::string pendingPlayerId_;
    bool reachable_ = true;
    int calls_ = 0;
};

}  // namespace ludo::backend
