/*
 * Turns the game's backend operations into HTTP calls. Operations that take a callback return
 * nothing, so the outcome reaches the caller only through that callback. Internally, request pairs
 * a path and a ready body with a parser for the answer, and updateData takes a path with one key
 * and value. The worker side sits behind impl_ as a forward-declared type, which keeps its HTTP
 * details out of the files that include this header.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/MainThreadQueue.h"
#include "platform/backend/BackendClient.h"

namespace ludo::backend {

// The backend over HTTP: requests run on a worker thread of the client's own (kept-alive
// connections, a time-out per request) and their outcomes are posted to the main-thread
// queue. The session ticket never leaves the worker and is never logged. Nothing of the
// client runs after it is destroyed.
class HttpBackendClient final : public BackendClient {
public:
    explicit HttpBackendClient(BackendConfig config,
                               eng::MainThreadQueue& queue = eng::MainThreadQueue::main());
    // Has to be defined in the source, where Impl is complete: unique_ptr cannot delete a type
    // that is only declared, so defaulting the destructor here would not compile.
    ~HttpBackendClient() override;
    // Deleting the copies also suppresses the implicit moves, so a client keeps one address for
    // its whole life.
    HttpBackendClient(const HttpBackendClient&) = delete;
    HttpBackendClient& operator=(const HttpBackendClient&) = delete;

    void login(const std::string& deviceId, bool createAccount,
               Callback<LoginResult> done) override;
    // Hands out the member itself without a lock, so the reference must not outlive the client,
    // and playerId_ has to be written on the thread that reads it.
    const std::string& playerId() const override { return playerId_; }

    // The worker side, defined in the source.
    struct Impl;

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
    // The optional lets an answer carry no creative, so the callback must test it before reading.
    void nextAd(const std::string& kind, Callback<std::optional<AdCreative>> done) override;

private:
    // Parse is a template parameter of its own so that each operation can pass a lambda suited to
    // its result type. The template is private, so its definition can stay in the one source that
    // uses it.
    template <typename T, typename Parse>
    void request(const char* path, std::string body, Callback<T> done, Parse parse);
    void updateData(const char* path, const std::string& key, const std::string& value,
                    Callback<DataWriteResult> done);

    std::unique_ptr<Impl> impl_;
    std::string playerId_;
};

}  // namespace ludo::backend
