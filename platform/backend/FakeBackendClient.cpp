/*
 * Plays the backend in memory: each backend call works on a World, a set of maps that several
 * clients can share. The calls go through answer, which checks network and login, runs the
 * operation at once and posts the outcome, so effects on the world come in call order while
 * callbacks wait for the next drain of the queue. login sets pendingPlayerId_ immediately and
 * playerId_ when its answer is delivered; the operations use the former, so a call issued right
 * after login already acts for that player.
 */
#include "platform/backend/FakeBackendClient.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace ludo::backend {

namespace {

BackendError refusal(int status, const char* code) {
    return BackendError{status, code, code};
}

struct FakePlayer {
    std::string displayName;
    std::string avatarUrl;
    DataMap userData;
    DataMap publisherData;
    std::map<std::string, std::int32_t> statistics;
    std::vector<std::string> friends;
};

struct FakeItem {
    std::string itemId;
    std::string ownerId;
    // The open trade that holds the item, empty when it is free. openTrade sets it; accepting or
    // cancelling the trade clears it.
    std::string tradeId;
};

}  // namespace

// The server's side of the state, owned jointly by the clients that hold it. Nothing here locks,
// so the clients of one world have to be used from one thread.
struct FakeBackendClient::World {
    // The title the fake server serves, like ludo-server's --title-id.
    std::string titleId = "LUDO";
    std::map<std::string, std::string> playerOfDevice;
    std::map<std::string, FakePlayer> players;
    std::map<std::string, FakeItem> items;
    std::map<std::string, TradeInfo> trades;
    std::vector<AnalyticsEvent> analytics;
    std::vector<AdCreative> creatives;
    std::size_t adTurn = 0;
    int nextId = 1;

    // One counter serves all prefixes, so the first player may be p000000000001 and the first item
    // item000000000002. The padding to twelve digits makes the text order of one prefix the order
    // of creation, which the sorted maps then follow.
    std::string newId(const char* prefix) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%012d", prefix, nextId++);
        return text;
    }

    // Ranks the players that have the statistic, highest value first. An empty among means
    // everyone, not nobody; a player without a value is left out rather than counted as 0.
    std::vector<LeaderboardEntry> board(const std::string& statistic,
                                        const std::vector<std::string>& among) {
        std::vector<LeaderboardEntry> entries;
        for (const auto& [id, player] : players) {
            auto stat = player.statistics.find(statistic);
            if (stat == player.statistics.end()) continue;
            if (!among.empty() && std::find(among.begin(), among.end(), id) == among.end()) {
                continue;
            }
            entries.push_back({0, id, player.displayName, player.avatarUrl, stat->second});
        }
        // The entries start in identifier order and a stable sort keeps it among equal values, so
        // in a tie the older account stands first.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.value > b.value; });
        // Positions start at 0 and are given after filtering, so on a friends' board they are
        // ranks within that circle, not overall ones.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            entries[i].position = static_cast<std::int64_t>(i);
        }
        return entries;
    }

    // True for the offering player too, so acceptTrade has to rule that one out itself.
    bool visible(const TradeInfo& trade, const std::string& who) const {
        return who == trade.offeringPlayerId ||
               std::find(trade.allowedPlayerIds.begin(), trade.allowedPlayerIds.end(), who) !=
                   trade.allowedPlayerIds.end();
    }
};

FakeBackendClient::FakeBackendClient(std::string titleId, eng::MainThreadQueue& queue,
                                     std::shared_ptr<World> world)
    : titleId_(std::move(titleId)),
      queue_(queue),
      world_(world ? std::move(world) : std::make_shared<World>()),
      alive_(std::make_shared<bool>(true)) {}

FakeBackendClient::~FakeBackendClient() = default;

void FakeBackendClient::setReachable(bool reachable) {
    reachable_ = reachable;
}

// Changes the world directly, past answer: it is not counted in calls_ and works offline. An
// unknown player or a count of 0 or less gives an empty list and creates nothing.
std::vector<std::string> FakeBackendClient::grantItems(const std::string& playerId,
                                                       const std::string& itemId, int count) {
    std::vector<std::string> ids;
    if (!world_->players.count(playerId)) return ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back(world_->newId("item"));
        world_->items[ids.back()] = {itemId, playerId, {}};
    }
    return ids;
}

// The operation has finished before this returns, which is why the callers' lambdas may capture
// their arguments by reference; the posted function holds its own callback and outcome.
template <typename T, typename Operation>
void FakeBackendClient::answer(Callback<T> done, bool needsLogin, Operation operation) {
    ++calls_;
    auto result = [&]() -> BackendResult<T> {
        // Checked before the login, so an offline client gets NetworkError even when nobody is
        // logged in. After either refusal the operation is not run and the world stays as it was.
        if (!reachable_) return BackendError{0, "NetworkError", "offline"};
        if (needsLogin && pendingPlayerId_.empty()) {
            return BackendError{0, "NotLoggedIn", "no successful login yet"};
        }
        return operation();
    }();
    // Left until after the operation, so that a caller who ignores the outcome still changes the
    // world.
    if (!done) return;
    std::weak_ptr<bool> guard = alive_;
    queue_.post([guard, done = std::move(done), result = std::move(result)] {
        if (guard.lock()) done(result);
    });
}

void FakeBackendClient::login(const std::string& deviceId, bool createAccount,
                              Callback<LoginResult> done) {
    // Wrapped even when done is empty, so that answer has something to post and playerId_ is set
    // on the drain. Until then a first login leaves loggedIn() false although it has been carried
    // out.
    auto onMain = [this, done = std::move(done)](const BackendResult<LoginResult>& result) {
        if (result.ok()) playerId_ = result.value().playerId;
        if (done) done(result);
    };
    answer<LoginResult>(std::move(onMain), false, [&]() -> BackendResult<LoginResult> {
        if (titleId_ != world_->titleId) return refusal(403, "InvalidTitle");
        if (deviceId.empty()) return refusal(400, "InvalidRequest");
        auto found = world_->playerOfDevice.find(deviceId);
        if (found != world_->playerOfDevice.end()) {
            pendingPlayerId_ = found->second;
            return LoginResult{found->second, false};
        }
        if (!createAccount) return refusal(404, "AccountNotFound");
        auto id = world_->newId("p");
        world_->playerOfDevice[deviceId] = id;
        // Naming the key creates an empty FakePlayer; without the entry the player could not be
        // granted items, added as a friend or allowed into a trade.
        world_->players[id];
        pendingPlayerId_ = id;
        return LoginResult{id, true};
    });
}

void FakeBackendClient::getUserData(Callback<DataMap> done) {
    answer<DataMap>(std::move(done), true,
                    [&] { return world_->players[pendingPlayerId_].userData; });
}

void FakeBackendClient::updateUserData(const std::string& key, const std::string& value,
                                       Callback<DataWriteResult> done) {
    answer<DataWriteResult>(std::move(done), true, [&] {
        world_->players[pendingPlayerId_].userData[key] = value;
        return DataWriteResult{key, true, value};
    });
}

void FakeBackendClient::getPublisherData(Callback<DataMap> done) {
    answer<DataMap>(std::move(done), true,
                    [&] { return world_->players[pendingPlayerId_].publisherData; });
}

void FakeBackendClient::updatePublisherData(const std::string& key, const std::string& value,
                                            Callback<DataWriteResult> done) {
    answer<DataWriteResult>(std::move(done), true, [&] {
        world_->players[pendingPlayerId_].publisherData[key] = value;
        return DataWriteResult{key, true, value};
    });
}

void FakeBackendClient::updateStatistics(const std::vector<StatisticValue>& values,
                                         Callback<Done> done) {
    answer<Done>(std::move(done), true, [&] {
        for (const auto& stat : values) {
            world_->players[pendingPlayerId_].statistics[stat.name] = stat.value;
        }
        return Done{};
    });
}

void FakeBackendClient::logAnalytics(const std::vector<AnalyticsEvent>& events,
                                     Callback<Done> done) {
    answer<Done>(std::move(done), true, [&] {
        world_->analytics.insert(world_->analytics.end(), events.begin(), events.end());
        return Done{};
    });
}

const std::vector<AnalyticsEvent>& FakeBackendClient::analyticsEvents() const {
    return world_->analytics;
}

void FakeBackendClient::getStatistics(Callback<std::vector<StatisticValue>> done) {
    answer<std::vector<StatisticValue>>(std::move(done), true, [&] {
        std::vector<StatisticValue> values;
        for (const auto& [name, value] : world_->players[pendingPlayerId_].statistics) {
            values.push_back({name, value});
        }
        return values;
    });
}

void FakeBackendClient::getLeaderboard(const std::string& statistic, int startPosition,
                                       int maxCount, Callback<std::vector<LeaderboardEntry>> done) {
    answer<std::vector<LeaderboardEntry>>(
        std::move(done), true, [&]() -> BackendResult<std::vector<LeaderboardEntry>> {
            // The range is checked before the casts below, where a negative number would become a
            // huge unsigned one.
            if (startPosition < 0 || maxCount < 1 || maxCount > 100) {
                return refusal(400, "InvalidRequest");
            }
            auto all = world_->board(statistic, {});
            // Both ends are held to the board's size. With 10 entries, start 8 and maxCount 5 give
            // 8 up to 10, two entries; start 20 gives 10 up to 10, an empty page and not an error.
            auto first = std::min<std::size_t>(all.size(), static_cast<std::size_t>(startPosition));
            auto last =
                std::min<std::size_t>(all.size(), first + static_cast<std::size_t>(maxCount));
            return std::vector<LeaderboardEntry>(all.begin() + first, all.begin() + last);
        });
}

void FakeBackendClient::getFriendsLeaderboardAroundPlayer(
    const std::string& statistic, int maxCount, Callback<std::vector<LeaderboardEntry>> done) {
    answer<std::vector<LeaderboardEntry>>(
        std::move(done), true, [&]() -> BackendResult<std::vector<LeaderboardEntry>> {
            if (maxCount < 1 || maxCount > 100) return refusal(400, "InvalidRequest");
            auto among = world_->players[pendingPlayerId_].friends;
            // The player is added to the copy, not to the stored friends. This also keeps the list
            // from being empty, which board would take for everyone.
            among.push_back(pendingPlayerId_);
            auto board = world_->board(statistic, among);
            auto size = static_cast<std::int64_t>(board.size());
            std::int64_t first = 0;
            for (std::int64_t i = 0; i < size; ++i) {
                if (board[i].playerId == pendingPlayerId_) {
                    // Centres the window on the player, then moves it back inside the board. With
                    // 10 entries, maxCount 5 and the player at 8, first is 8 - 2 = 6 and then 10 -
                    // 5 = 5, so positions 5 to 9 are returned. On a board smaller than maxCount
                    // the outer max gives 0. A player without a value is not found, and first
                    // stays 0, the top of the board.
                    first = std::max<std::int64_t>(0, i - (maxCount - 1) / 2);
                    first =
                        std::max<std::int64_t>(0, std::min<std::int64_t>(first, size - maxCount));
                }
            }
            auto last = std::min<std::int64_t>(size, first + maxCount);
            return std::vector<LeaderboardEntry>(board.begin() + first, board.begin() + last);
        });
}

void FakeBackendClient::addFriend(const std::string& playerId, Callback<Done> done) {
    answer<Done>(std::move(done), true, [&]() -> BackendResult<Done> {
        if (!world_->players.count(playerId)) return refusal(404, "PlayerNotFound");
        if (playerId == pendingPlayerId_) return refusal(400, "InvalidRequest");
        // One-way: the other player's list is untouched. Adding someone twice succeeds and leaves
        // a single entry.
        auto& friends = world_->players[pendingPlayerId_].friends;
        if (std::find(friends.begin(), friends.end(), playerId) == friends.end()) {
            friends.push_back(playerId);
        }
        return Done{};
    });
}

void FakeBackendClient::updateDisplayName(const std::string& name, Callback<Done> done) {
    answer<Done>(std::move(done), true, [&]() -> BackendResult<Done> {
        if (name.empty()) return refusal(400, "InvalidRequest");
        world_->players[pendingPlayerId_].displayName = name;
        return Done{};
    });
}

void FakeBackendClient::updateAvatarUrl(const std::string& url, Callback<Done> done) {
    answer<Done>(std::move(done), true, [&]() -> BackendResult<Done> {
        if (!url.empty() && url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            return refusal(400, "InvalidRequest");
        }
        world_->players[pendingPlayerId_].avatarUrl = url;
        return Done{};
    });
}

void FakeBackendClient::getInventory(Callback<std::vector<ItemInstance>> done) {
    answer<std::vector<ItemInstance>>(std::move(done), true, [&] {
        std::vector<ItemInstance> items;
        for (const auto& [id, item] : world_->items) {
            // Items held by an open trade are still listed, with the trade's identifier; purchases
            // appear as well, since they are items too.
            if (item.ownerId == pendingPlayerId_) items.push_back({id, item.itemId, item.tradeId});
        }
        return items;
    });
}

void FakeBackendClient::openTrade(const std::vector<std::string>& allowedPlayerIds,
                                  const std::vector<std::string>& offeredInstanceIds,
                                  Callback<TradeInfo> done) {
    answer<TradeInfo>(std::move(done), true, [&]() -> BackendResult<TradeInfo> {
        // The checks all come before the first write, so a refused trade leaves no item marked.
        if (allowedPlayerIds.empty() || offeredInstanceIds.empty()) {
            return refusal(400, "InvalidRequest");
        }
        for (const auto& player : allowedPlayerIds) {
            if (player == pendingPlayerId_) return refusal(400, "InvalidRequest");
            if (!world_->players.count(player)) return refusal(404, "PlayerNotFound");
        }
        for (const auto& instance : offeredInstanceIds) {
            auto item = world_->items.find(instance);
            if (item == world_->items.end() || item->second.ownerId != pendingPlayerId_) {
                return refusal(403, "ItemNotOwned");
            }
            if (!item->second.tradeId.empty()) return refusal(409, "ItemInTrade");
        }
        TradeInfo trade{world_->newId("t"), pendingPlayerId_,   "Open",
                        allowedPlayerIds,   offeredInstanceIds, {}};
        // Marks the items as taken without changing their owner; the mark is what keeps them out
        // of a second trade.
        for (const auto& instance : offeredInstanceIds) {
            world_->items[instance].tradeId = trade.tradeId;
        }
        world_->trades[trade.tradeId] = trade;
        return trade;
    });
}

void FakeBackendClient::getTradeStatus(const std::string& offeringPlayerId,
                                       const std::string& tradeId, Callback<TradeInfo> done) {
    answer<TradeInfo>(std::move(done), true, [&]() -> BackendResult<TradeInfo> {
        auto trade = world_->trades.find(tradeId);
        if (trade == world_->trades.end() || trade->second.offeringPlayerId != offeringPlayerId ||
            !world_->visible(trade->second, pendingPlayerId_)) {
            return refusal(404, "TradeNotFound");
        }
        return trade->second;
    });
}

void FakeBackendClient::acceptTrade(const std::string& offeringPlayerId, const std::string& tradeId,
                                    Callback<TradeInfo> done) {
    answer<TradeInfo>(std::move(done), true, [&]() -> BackendResult<TradeInfo> {
        auto found = world_->trades.find(tradeId);
        if (found == world_->trades.end() || found->second.offeringPlayerId != offeringPlayerId) {
            return refusal(404, "TradeNotFound");
        }
        TradeInfo& trade = found->second;
        if (pendingPlayerId_ == offeringPlayerId || !world_->visible(trade, pendingPlayerId_)) {
            return refusal(403, "NotAllowed");
        }
        if (trade.status != "Open") return refusal(409, "TradeNotOpen");
        trade.status = "Filled";
        trade.acceptedBy = pendingPlayerId_;
        // The items change hands and lose their mark together, so the new owner can offer them at
        // once.
        for (const auto& instance : trade.offeredInstanceIds) {
            world_->items[instance].ownerId = pendingPlayerId_;
            world_->items[instance].tradeId.clear();
        }
        return trade;
    });
}

void FakeBackendClient::cancelTrade(const std::string& tradeId, Callback<TradeInfo> done) {
    answer<TradeInfo>(std::move(done), true, [&]() -> BackendResult<TradeInfo> {
        auto found = world_->trades.find(tradeId);
        if (found == world_->trades.end() || found->second.offeringPlayerId != pendingPlayerId_) {
            return refusal(404, "TradeNotFound");
        }
        if (found->second.status != "Open") return refusal(409, "TradeNotOpen");
        // The trade stays stored, so getTradeStatus can still report it as Cancelled; the items
        // keep their owner and are free again.
        found->second.status = "Cancelled";
        for (const auto& instance : found->second.offeredInstanceIds) {
            world_->items[instance].tradeId.clear();
        }
        return found->second;
    });
}

// Purchases are items of their own kind, as on the server; the fake signs with a marker.
void FakeBackendClient::buyProduct(const std::string& productId, Callback<PurchaseReceipt> done) {
    answer<PurchaseReceipt>(std::move(done), true, [&]() -> BackendResult<PurchaseReceipt> {
        const std::string itemId = "purchase:" + productId;
        // A product bought before gives its existing purchase back, so buying twice yields the
        // same purchaseId.
        for (const auto& [id, item] : world_->items) {
            if (item.ownerId == pendingPlayerId_ && item.itemId == itemId)
                return PurchaseReceipt{productId, pendingPlayerId_, id, "fake"};
        }
        // front() needs a non-empty list, which grantItems gives for a known player and a count of
        // 1; login took pendingPlayerId_ from the world, so it is known.
        const std::string id = grantItems(pendingPlayerId_, itemId, 1).front();
        return PurchaseReceipt{productId, pendingPlayerId_, id, "fake"};
    });
}

void FakeBackendClient::getPurchases(Callback<std::vector<PurchaseReceipt>> done) {
    answer<std::vector<PurchaseReceipt>>(std::move(done), true, [&] {
        std::vector<PurchaseReceipt> receipts;
        for (const auto& [id, item] : world_->items) {
            // Nine is the length of "purchase:", so "purchase:gems" gives "gems".
            if (item.ownerId == pendingPlayerId_ && item.itemId.rfind("purchase:", 0) == 0)
                receipts.push_back({item.itemId.substr(9), pendingPlayerId_, id, "fake"});
        }
        return receipts;
    });
}

void FakeBackendClient::setAdCreatives(std::vector<AdCreative> creatives) {
    world_->creatives = std::move(creatives);
}

void FakeBackendClient::nextAd(const std::string& kind, Callback<std::optional<AdCreative>> done) {
    answer<std::optional<AdCreative>>(
        std::move(done), true, [&]() -> BackendResult<std::optional<AdCreative>> {
            if (kind != "banner" && kind != "interstitial" && kind != "rewarded") {
                return refusal(400, "InvalidRequest");
            }
            std::vector<const AdCreative*> ofKind;
            for (const auto& creative : world_->creatives) {
                if (creative.kind == kind) ofKind.push_back(&creative);
            }
            // No fill is a success whose value is empty, not an error; adTurn does not move.
            if (ofKind.empty()) return std::optional<AdCreative>();
            // With two banners and adTurn at 0, 1 and 2, the picks are the first, the second and
            // the first again. The creative is copied out, so the pointers need to last just for
            // this call.
            return std::optional<AdCreative>(*ofKind[world_->adTurn++ % ofKind.size()]);
        });
}

}  // namespace ludo::backend
