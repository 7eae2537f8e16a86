#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/BackendResult.h"
#include "platform/backend/BackendTypes.h"

namespace ludo::backend {

// The cloud backend as the game uses it. Every call returns at once; its result or error
// arrives later on the main thread (when the engine drains its queue), never inside the
// call. A callback may be empty when the caller ignores the outcome. Calls other than the
// login fail with NotLoggedIn until a login has succeeded.
class BackendClient {
public:
    template <typename T>
    using Callback = std::function<void(const BackendResult<T>&)>;

    virtual ~BackendClient() = default;

    // The device's identifier is the account; createAccount makes one when none exists.
    virtual void login(const std::string& deviceId, bool createAccount,
                       Callback<LoginResult> done) = 0;
    // Empty until a login result has been delivered.
    virtual const std::string& playerId() const = 0;
    bool loggedIn() const { return !playerId().empty(); }

    virtual void getUserData(Callback<DataMap> done) = 0;
    // Of several writes of a key in flight, the one issued last is the one kept.
    virtual void updateUserData(const std::string& key, const std::string& value,
                                Callback<DataWriteResult> done) = 0;
    virtual void getPublisherData(Callback<DataMap> done) = 0;
    virtual void updatePublisherData(const std::string& key, const std::string& value,
                                     Callback<DataWriteResult> done) = 0;

    virtual void updateStatistics(const std::vector<StatisticValue>& values,
                                  Callback<Done> done) = 0;
    virtual void getStatistics(Callback<std::vector<StatisticValue>> done) = 0;
    virtual void getLeaderboard(const std::string& statistic, int startPosition, int maxCount,
                                Callback<std::vector<LeaderboardEntry>> done) = 0;
    // The player and the players it added as friends, around the player's rank.
    virtual void getFriendsLeaderboardAroundPlayer(
        const std::string& statistic, int maxCount,
        Callback<std::vector<LeaderboardEntry>> done) = 0;
    virtual void addFriend(const std::string& playerId, Callback<Done> done) = 0;

    // Hands a batch of analytics events to the backend, which counts them per day.
    virtual void logAnalytics(const std::vector<AnalyticsEvent>& events, Callback<Done> done) = 0;

    virtual void updateDisplayName(const std::string& name, Callback<Done> done) = 0;
    virtual void updateAvatarUrl(const std::string& url, Callback<Done> done) = 0;

    virtual void getInventory(Callback<std::vector<ItemInstance>> done) = 0;
    virtual void openTrade(const std::vector<std::string>& allowedPlayerIds,
                           const std::vector<std::string>& offeredInstanceIds,
                           Callback<TradeInfo> done) = 0;
    virtual void getTradeStatus(const std::string& offeringPlayerId, const std::string& tradeId,
                                Callback<TradeInfo> done) = 0;
    virtual void acceptTrade(const std::string& offeringPlayerId, const std::string& tradeId,
                             Callback<TradeInfo> done) = 0;
    virtual void cancelTrade(const std::string& tradeId, Callback<TradeInfo> done) = 0;

    // Keeps a product whose payment was confirmed against the account (once) and answers
    // its receipt; getPurchases answers every receipt of the account.
    virtual void buyProduct(const std::string& productId, Callback<PurchaseReceipt> done) = 0;
    virtual void getPurchases(Callback<std::vector<PurchaseReceipt>> done) = 0;

    // A house advertisement of the kind, or nothing when the server does not fill this one.
    virtual void nextAd(const std::string& kind, Callback<std::optional<AdCreative>> done) = 0;
};

}  // namespace ludo::backend
