/*
 * Answers the JSON requests of a game backend, from login and player data to trades, purchases and
 * ads. handleBatch runs a group of requests inside one storage batch and gives each to handle,
 * which parses the body and either logs a device in or resolves a session ticket, applies a rate
 * limit and passes on to a Call. The Call finds the handler for the path in a table. Refusals are
 * thrown as ApiFailure and become error answers in handle, so the handlers themselves return only
 * successes. The requests share the session cache, the limiters, the receipts and the ads.
 */
#include "server/backend/BackendApi.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <unordered_map>

#include "platform/backend/protocol/BackendWireJson.h"
#include "server/ServerLog.h"
#include "server/backend/Secrets.h"

namespace ludo::server {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// A request refused with a status and an error code the client can act on.
struct ApiFailure {
    int status;
    std::string code;
    std::string message;
};

ApiResponse answer(int status, const OrderedJson& body) {
    // Bytes that are not valid UTF-8 are replaced, since dump would otherwise throw while the
    // answer is being made.
    return {status, body.dump(-1, ' ', false, OrderedJson::error_handler_t::replace), 0};
}

ApiResponse failure(const ApiFailure& failure) {
    return answer(failure.status, {{"error", failure.code}, {"message", failure.message}});
}

// Because this throws and does not return, the code after a failed check can assume a good value.
[[noreturn]] void invalid(const std::string& message) {
    throw ApiFailure{400, "InvalidRequest", message};
}

// Typed access to the fields of a request body; anything of the wrong shape is a 400.
class Fields {
public:
    explicit Fields(const Json& body) : body_(body) {}

    // A null counts as absent. The contains test must come first, because operator[] on a const
    // object requires the key to exist.
    bool has(const char* name) const { return body_.contains(name) && !body_[name].is_null(); }

    std::string text(const char* name, std::size_t maxBytes, bool allowEmpty = false) const {
        if (!has(name)) invalid(std::string("missing ") + name);
        return checkText(body_[name], name, maxBytes, allowEmpty);
    }

    std::int64_t integer(const char* name, std::int64_t low, std::int64_t high) const {
        if (!has(name)) invalid(std::string("missing ") + name);
        return checkInteger(body_[name], name, low, high);
    }

    std::int64_t integerOr(const char* name, std::int64_t fallback, std::int64_t low,
                           std::int64_t high) const {
        // The bounds apply to a value that was sent; the fallback is returned as it is.
        return has(name) ? integer(name, low, high) : fallback;
    }

    bool flag(const char* name, bool fallback) const {
        if (!has(name)) return fallback;
        if (!body_[name].is_boolean()) invalid(std::string(name) + " must be true or false");
        return body_[name].get<bool>();
    }

    // A list of texts; empty when absent.
    std::vector<std::string> texts(const char* name, std::size_t maxItems,
                                   std::size_t maxBytes) const {
        std::vector<std::string> items;
        if (!has(name)) return items;
        const Json& list = body_[name];
        if (!list.is_array()) invalid(std::string(name) + " must be a list");
        // The length is tested first, so an overlong list is refused before its items are checked
        // and copied.
        if (list.size() > maxItems) {
            invalid(std::string(name) + " holds more than " + std::to_string(maxItems));
        }
        for (const auto& item : list) items.push_back(checkText(item, name, maxBytes, false));
        return items;
    }

    // Unlike texts, this refuses an absent list. It returns a reference into the body and leaves
    // the items unchecked, so callers must test the shape of each one.
    const Json& list(const char* name, std::size_t maxItems) const {
        if (!has(name) || !body_[name].is_array()) invalid(std::string(name) + " must be a list");
        if (body_[name].size() > maxItems) {
            invalid(std::string(name) + " holds more than " + std::to_string(maxItems));
        }
        return body_[name];
    }

    static std::string checkText(const Json& value, const char* name, std::size_t maxBytes,
                                 bool allowEmpty) {
        if (!value.is_string()) invalid(std::string(name) + " must be text");
        const auto& text = value.get_ref<const std::string&>();
        // The limit counts bytes, not characters: an accented letter can take two bytes in UTF-8.
        if (text.size() > maxBytes) {
            throw ApiFailure{
                400, "TooLong",
                std::string(name) + " is longer than " + std::to_string(maxBytes) + " bytes"};
        }
        if (text.empty() && !allowEmpty) invalid(std::string(name) + " is empty");
        return text;
    }

    static std::int64_t checkInteger(const Json& value, const char* name, std::int64_t low,
                                     std::int64_t high) {
        std::int64_t number = 0;
        if (value.is_number_integer()) {
            // An unsigned value above the signed maximum would wrap in the conversion and could
            // then pass the range test: 2^64 - 1 would read as -1.
            if (value.is_number_unsigned() &&
                value.get<std::uint64_t>() >
                    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                invalid(std::string(name) + " is out of range");
            }
            number = value.get<std::int64_t>();
        } else {
            // A number written as 3.0 is a floating-point value to the parser and is refused here
            // too.
            invalid(std::string(name) + " must be an integer");
        }
        if (number < low || number > high) invalid(std::string(name) + " is out of range");
        return number;
    }

private:
    // Only a reference, so the JSON value must outlive this object. handle keeps the parsed body
    // until the answer is made, and the handlers wrap elements of that same body.
    const Json& body_;
};

Json parseBody(std::string_view body) {
    // An empty body reads as an empty object, so operations that need no fields can be called
    // without one.
    if (body.empty()) return Json::object();
    // With exceptions turned off, bad input comes back as a discarded value, which gets its own
    // error code below.
    Json parsed = Json::parse(body, nullptr, false);
    if (parsed.is_discarded()) throw ApiFailure{400, "InvalidJson", "the body is not valid JSON"};
    if (!parsed.is_object()) throw ApiFailure{400, "InvalidJson", "the body must be an object"};
    return parsed;
}

ApiFailure refusalFailure(StorageRefusal why) {
    // Limits give 400, missing permission 403, unknown things 404, and a clash with the present
    // state of an item or trade 409. None is no refusal, so reaching the end with it is answered
    // as an internal error.
    switch (why) {
        case StorageRefusal::TooManyKeys:
            return {400, "TooManyKeys", "the player would hold too many keys"};
        case StorageRefusal::TooManyStatistics:
            return {400, "TooManyStatistics", "the player would hold too many statistics"};
        case StorageRefusal::TooManyFriends:
            return {400, "TooManyFriends", "the player would have too many friends"};
        case StorageRefusal::PlayerNotFound:
            return {404, "PlayerNotFound", "no such player"};
        case StorageRefusal::ItemNotOwned:
            return {403, "ItemNotOwned", "the player does not own that item instance"};
        case StorageRefusal::ItemInTrade:
            return {409, "ItemInTrade", "the item instance is offered in another open trade"};
        case StorageRefusal::TradeNotFound:
            return {404, "TradeNotFound", "no such trade"};
        case StorageRefusal::TradeNotOpen:
            return {409, "TradeNotOpen", "the trade is no longer open"};
        case StorageRefusal::NotAllowed:
            return {403, "NotAllowed", "the trade does not allow this player"};
        case StorageRefusal::None:
            break;
    }
    return {500, "InternalError", "unexpected refusal"};
}

void check(StorageRefusal why) {
    // Storage reports refusals as values. Turning them into exceptions here means that the lines
    // after a check run only when storage has accepted.
    if (why != StorageRefusal::None) throw refusalFailure(why);
}

OrderedJson boardJson(const std::vector<LeaderboardEntry>& entries) {
    return {{"entries", entries}};
}

// The UTC date of a Unix time as YYYY-MM-DD.
std::string utcDay(std::int64_t unixSeconds) {
    // Rounding down keeps times before 1970 on their own day: -1 gives 1969-12-31, where cutting
    // towards zero would give 1970-01-01.
    const std::chrono::sys_days day{std::chrono::floor<std::chrono::days>(
        std::chrono::sys_seconds{std::chrono::seconds{unixSeconds}})};
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace

// One request of an authenticated player.
class BackendApi::Call {
public:
    // The player comes from the session, not from the body, so a request cannot choose whom it
    // acts for. The body is held by reference and must outlive the call.
    Call(BackendApi& api, const Json& body, std::string playerId, std::int64_t now)
        : api_(api), fields_(body), player_(std::move(playerId)), now_(now) {}

    ApiResponse dispatch(std::string_view path) {
        using Handler = ApiResponse (Call::*)();
        // Built once, on first use. The keys are views of string literals, which last as long as
        // the process. Login has no entry, because handle answers it before there is a player to
        // make a Call for.
        static const std::unordered_map<std::string_view, Handler> routes{
            {"/v1/user-data/get", &Call::getUserData},
            {"/v1/user-data/update", &Call::updateUserData},
            {"/v1/publisher-data/get", &Call::getPublisherData},
            {"/v1/publisher-data/update", &Call::updatePublisherData},
            {"/v1/statistics/update", &Call::updateStatistics},
            {"/v1/statistics/get", &Call::getStatistics},
            {"/v1/leaderboard/get", &Call::getLeaderboard},
            {"/v1/leaderboard/friends-around", &Call::getFriendsLeaderboard},
            {"/v1/friends/add", &Call::addFriend},
            {"/v1/friends/remove", &Call::removeFriend},
            {"/v1/friends/get", &Call::getFriends},
            {"/v1/profile/display-name", &Call::updateDisplayName},
            {"/v1/profile/avatar-url", &Call::updateAvatarUrl},
            {"/v1/inventory/get", &Call::getInventory},
            {"/v1/trades/open", &Call::openTrade},
            {"/v1/trades/get", &Call::getTrade},
            {"/v1/trades/accept", &Call::acceptTrade},
            {"/v1/trades/cancel", &Call::cancelTrade},
            {"/v1/analytics/log", &Call::logAnalytics},
            {"/v1/purchases/buy", &Call::buyProduct},
            {"/v1/purchases/get", &Call::getPurchases},
            {"/v1/ads/next", &Call::nextAd},
        };
        auto route = routes.find(path);
        if (route == routes.end()) throw ApiFailure{404, "UnknownOperation", "no such operation"};
        return (this->*route->second)();
    }

private:
    const BackendSettings& limits() const { return api_.settings_; }
    BackendStorage& storage() { return api_.storage_; }

    // A player may name itself, never another player, in a read of its records.
    void requireSelf() {
        // A body without playerId means the caller itself, so only a different id is refused.
        if (fields_.has("playerId") && fields_.text("playerId", 64) != player_) {
            throw ApiFailure{403, "Forbidden", "a player reads only its own records"};
        }
    }

    ApiResponse getData(DataScope scope) {
        requireSelf();
        auto keys = fields_.texts("keys", limits().maxKeysPerPlayer, limits().maxKeyBytes);
        OrderedJson data = OrderedJson::object();
        for (auto& entry : storage().getData(scope, player_, keys)) {
            data[entry.key] = {{"value", entry.value}, {"seq", entry.seq}};
        }
        return answer(200, {{"data", std::move(data)}});
    }

    ApiResponse updateData(DataScope scope) {
        const Json& list = fields_.list("entries", limits().maxKeysPerUpdate);
        // The entries are all checked and gathered before storage is called, so one bad entry
        // refuses the update with nothing written.
        std::vector<DataWrite> writes;
        for (const auto& item : list) {
            if (!item.is_object()) invalid("each entry must be an object");
            Fields entry(item);
            DataWrite write;
            write.key = entry.text("key", limits().maxKeyBytes);
            // There are three cases. A text, even an empty one, is stored; an explicit null leaves
            // the value unset, which removes the key; a missing member is an error, so that a
            // forgotten field cannot delete data.
            if (entry.has("value")) {
                write.value = entry.text("value", limits().maxValueBytes, true);
            } else if (!item.contains("value")) {
                invalid("an entry needs a value (null removes the key)");
            }
            // seq is optional, and a negative one is refused. Without it the write keeps the
            // default.
            if (entry.has("seq")) {
                write.seq = entry.integer("seq", 0, std::numeric_limits<std::int64_t>::max());
            }
            writes.push_back(std::move(write));
        }
        std::vector<DataWriteOutcome> outcomes;
        check(storage().writeData(scope, player_, writes, limits().maxKeysPerPlayer, outcomes));
        OrderedJson results = OrderedJson::array();
        // An entry that was not applied does not change the 200 status, so the client has to read
        // applied for each key. Beside it go the value and seq that storage reports, with null
        // standing for no value.
        for (const auto& outcome : outcomes) {
            OrderedJson result{{"key", outcome.key}, {"applied", outcome.applied}};
            result["value"] = outcome.value ? OrderedJson(*outcome.value) : OrderedJson();
            result["seq"] = outcome.seq;
            results.push_back(std::move(result));
        }
        return answer(200, {{"entries", std::move(results)}});
    }

    ApiResponse getUserData() { return getData(DataScope::User); }
    ApiResponse updateUserData() { return updateData(DataScope::User); }
    ApiResponse getPublisherData() { return getData(DataScope::Publisher); }
    ApiResponse updatePublisherData() { return updateData(DataScope::Publisher); }

    ApiResponse updateStatistics() {
        const Json& list = fields_.list("statistics", limits().maxStatisticsPerPlayer);
        std::vector<StatisticValue> values;
        for (const auto& item : list) {
            if (!item.is_object()) invalid("each statistic must be an object");
            Fields stat(item);
            // The bounds are those of StatisticNumber itself, so the cast cannot cut a value
            // short.
            values.push_back(
                {stat.text("name", limits().maxStatisticNameBytes),
                 static_cast<backend::wire::StatisticNumber>(stat.integer(
                     "value", std::numeric_limits<backend::wire::StatisticNumber>::min(),
                     std::numeric_limits<backend::wire::StatisticNumber>::max()))});
        }
        check(storage().setStatistics(player_, values, limits().maxStatisticsPerPlayer));
        return answer(200, OrderedJson::object());
    }

    ApiResponse getStatistics() {
        requireSelf();
        auto names =
            fields_.texts("names", limits().maxStatisticsPerPlayer, limits().maxStatisticNameBytes);
        return answer(200, {{"statistics", storage().getStatistics(player_, names)}});
    }

    ApiResponse getLeaderboard() {
        auto statistic = fields_.text("statistic", limits().maxStatisticNameBytes);
        // startPosition may be left out and is then 0, while maxCount must be sent and be at least
        // 1.
        auto start = fields_.integerOr("startPosition", 0, 0, std::numeric_limits<int>::max());
        auto count =
            fields_.integer("maxCount", 1, static_cast<std::int64_t>(limits().maxLeaderboardCount));
        return answer(200, boardJson(storage().leaderboard(statistic, start, count)));
    }

    ApiResponse getFriendsLeaderboard() {
        auto statistic = fields_.text("statistic", limits().maxStatisticNameBytes);
        auto count =
            fields_.integer("maxCount", 1, static_cast<std::int64_t>(limits().maxLeaderboardCount));
        auto board = storage().friendsLeaderboard(statistic, player_);
        // A window of at most count entries with the player as near its middle as the ends
        // of the list allow.
        auto self = std::find_if(board.begin(), board.end(),
                                 [&](const auto& entry) { return entry.playerId == player_; });
        auto size = static_cast<std::int64_t>(board.size());
        // If the player is not on the board, the window starts at the top.
        std::int64_t first = 0;
        if (self != board.end()) {
            // Ten entries, the player at index 8 and a count of 5 give 8 - 2 = 6 here, and the
            // next line pulls that back to 10 - 5 = 5, so indices 5 to 9 are shown. With an even
            // count the extra place goes after the player.
            first = std::max<std::int64_t>(0, (self - board.begin()) - (count - 1) / 2);
            // On a board shorter than count, size - count is negative, and the outer max brings
            // the start back to 0.
            first = std::max<std::int64_t>(0, std::min(first, size - count));
        }
        std::int64_t last = std::min(size, first + count);
        std::vector<LeaderboardEntry> window(board.begin() + first, board.begin() + last);
        return answer(200, boardJson(window));
    }

    ApiResponse addFriend() {
        auto other = fields_.text("playerId", 64);
        if (other == player_) invalid("a player is not its own friend");
        check(storage().addFriend(player_, other, limits().maxFriends));
        return answer(200, OrderedJson::object());
    }

    ApiResponse removeFriend() {
        // Unlike addFriend, no refusal is checked, so the answer does not say whether the two were
        // friends.
        storage().removeFriend(player_, fields_.text("playerId", 64));
        return answer(200, OrderedJson::object());
    }

    ApiResponse getFriends() { return answer(200, {{"friends", storage().friends(player_)}}); }

    ApiResponse updateDisplayName() {
        storage().setDisplayName(player_,
                                 fields_.text("displayName", limits().maxDisplayNameBytes));
        return answer(200, OrderedJson::object());
    }

    ApiResponse updateAvatarUrl() {
        auto url = fields_.text("avatarUrl", limits().maxAvatarUrlBytes, true);
        // Other players' clients fetch this link; only web links are passed on.
        if (!url.empty() && url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            invalid("avatarUrl must be an http or https link");
        }
        storage().setAvatarUrl(player_, url);
        return answer(200, OrderedJson::object());
    }

    // Events are tallied per day of the server's clock and per event, without the player.
    ApiResponse logAnalytics() {
        const Json& events = fields_.list("events", limits().maxAnalyticsEventsPerRequest);
        const std::string day = utcDay(now_);
        // Events with the same name and parameter are merged before they reach storage: values 2
        // and 5 become one row with count 2 and sum 7. Storage is called after the loop, so one
        // bad event refuses the whole request.
        std::map<std::pair<std::string, std::string>, AnalyticsCount> tallies;
        for (const auto& event : events) {
            if (!event.is_object()) invalid("each event must be an object");
            Fields fields(event);
            auto name = fields.text("name", limits().maxAnalyticsNameBytes);
            auto parameter = fields.text("parameter", limits().maxAnalyticsNameBytes);
            auto value = fields.integer("value", std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max());
            // The report prints names as they are: no control characters in them.
            for (const auto* text : {&name, &parameter})
                if (std::any_of(text->begin(), text->end(),
                                [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
                    invalid("event names hold no control characters");
            auto& tally = tallies[{name, parameter}];
            // The right side reads the old count and sum before the assignment replaces them; a
            // tally the map has just made starts from zero.
            tally = {day, name, parameter, tally.count + 1, tally.sum + value};
        }
        std::vector<AnalyticsCount> counts;
        for (auto& [key, tally] : tallies) counts.push_back(std::move(tally));
        storage().addAnalytics(counts);
        // Counts the events received, not the merged rows: three events with equal names answer 3.
        return answer(200, {{"accepted", events.size()}});
    }

    ApiResponse getInventory() { return answer(200, {{"items", storage().inventory(player_)}}); }

    ApiResponse openTrade() {
        TradeInfo trade;
        trade.tradeId = randomHex(8);
        trade.offeringPlayerId = player_;
        trade.status = "Open";
        trade.openedAt = now_;
        trade.allowedPlayerIds =
            fields_.texts("allowedPlayerIds", limits().maxTradeAllowedPlayers, 64);
        trade.offeredInstanceIds =
            fields_.texts("offeredInstanceIds", limits().maxTradeInstances, 64);
        // A trade anyone could accept would hand items to strangers.
        if (trade.allowedPlayerIds.empty()) invalid("allowedPlayerIds is empty");
        if (trade.offeredInstanceIds.empty()) invalid("offeredInstanceIds is empty");
        if (std::find(trade.allowedPlayerIds.begin(), trade.allowedPlayerIds.end(), player_) !=
            trade.allowedPlayerIds.end()) {
            invalid("a player cannot trade with itself");
        }
        // A purchase belongs to the account that paid for it.
        for (const auto& item : storage().inventory(player_)) {
            // Looks only through what the player holds. An offered id that is not in the inventory
            // passes this loop and goes on to storage.
            if (PurchaseReceipts::isPurchaseItem(item.itemId) &&
                std::find(trade.offeredInstanceIds.begin(), trade.offeredInstanceIds.end(),
                          item.instanceId) != trade.offeredInstanceIds.end()) {
                throw ApiFailure{403, "NotTradable", "a purchase cannot be traded"};
            }
        }
        check(storage().openTrade(trade));
        // The trade is read back, so the answer shows what storage holds and not the local copy.
        return tradeAnswer(player_, trade.tradeId);
    }

    // Only the offering player and the players a trade allows may see it; to anyone else
    // it does not exist.
    ApiResponse tradeAnswer(const std::string& offerer, const std::string& tradeId) {
        auto trade = storage().getTrade(offerer, tradeId);
        // The offering player needs its own test, because openTrade keeps it out of the allowed
        // list.
        if (!trade || (player_ != offerer &&
                       std::find(trade->allowedPlayerIds.begin(), trade->allowedPlayerIds.end(),
                                 player_) == trade->allowedPlayerIds.end())) {
            throw refusalFailure(StorageRefusal::TradeNotFound);
        }
        return answer(200, {{"trade", *trade}});
    }

    ApiResponse getTrade() {
        return tradeAnswer(fields_.text("offeringPlayerId", 64), fields_.text("tradeId", 64));
    }

    ApiResponse acceptTrade() {
        auto offerer = fields_.text("offeringPlayerId", 64);
        auto tradeId = fields_.text("tradeId", 64);
        // Storage decides whether this player may accept. The trade is read only after that, so
        // the answer carries its state after the exchange.
        check(storage().acceptTrade(offerer, tradeId, player_, now_));
        return tradeAnswer(offerer, tradeId);
    }

    ApiResponse cancelTrade() {
        auto tradeId = fields_.text("tradeId", 64);
        // The caller is passed as the offering player, so a trade opened by somebody else cannot
        // be named here.
        check(storage().cancelTrade(player_, tradeId, now_));
        return tradeAnswer(player_, tradeId);
    }

    static OrderedJson receiptJson(const PurchaseReceipts::Receipt& receipt) {
        return {{"productId", receipt.productId},
                {"playerId", receipt.playerId},
                {"purchaseId", receipt.purchaseId},
                {"signature", receipt.signature}};
    }

    // The store stand-in's payment has been confirmed on the device: the purchase is
    // kept against the account once, and buying an owned product answers its receipt.
    ApiResponse buyProduct() {
        auto product = fields_.text("productId", 64);
        const auto& sold = limits().purchaseProducts;
        // Only products listed in the settings are sold; an unknown name is refused before the
        // inventory is read.
        if (std::find(sold.begin(), sold.end(), product) == sold.end()) {
            throw ApiFailure{404, "UnknownProduct", "no such product"};
        }
        const std::string item = PurchaseReceipts::itemOf(product);
        // Looked up before anything is granted, so a client that lost the first answer can ask
        // again and get its receipt without a second item.
        for (const auto& owned : storage().inventory(player_)) {
            if (owned.itemId == item) {
                return answer(200,
                              {{"receipt", receiptJson(api_.receipts_.receipt(player_, owned))}});
            }
        }
        auto granted = storage().grantItems(player_, item, 1, now_);
        // An empty grant is treated like a missing player, which also keeps front() below from
        // being called on an empty list.
        if (!granted || granted->empty()) throw refusalFailure(StorageRefusal::PlayerNotFound);
        return answer(
            200, {{"receipt", receiptJson(api_.receipts_.receipt(player_, granted->front()))}});
    }

    ApiResponse getPurchases() {
        OrderedJson list = OrderedJson::array();
        // The receipts are worked out from the inventory on each request, so this class keeps no
        // list of purchases that could fall out of step with it.
        for (const auto& receipt : api_.receipts_.receipts(player_, storage().inventory(player_))) {
            list.push_back(receiptJson(receipt));
        }
        return answer(200, {{"receipts", std::move(list)}});
    }

    ApiResponse nextAd() {
        auto kind = fields_.text("kind", 16);
        if (!HouseAds::KnownKind(kind)) invalid("kind must be banner, interstitial or rewarded");
        auto creative = api_.houseAds_.next(kind);
        // A known kind with no ad to give is a normal answer with a null creative; only an unknown
        // kind is an error.
        if (!creative) return answer(200, {{"creative", nullptr}});
        return answer(200, {{"creative",
                             {{"id", creative->id},
                              {"kind", creative->kind},
                              {"picture", creative->picture},
                              {"link", creative->link}}}});
    }

    BackendApi& api_;
    Fields fields_;
    std::string player_;
    // One time serves the whole request, so the opening time of a trade, a grant and the analytics
    // day all come from the same second.
    std::int64_t now_;
};

// The later members are built from settings_, because the parameter has been moved from by then,
// so the class must declare settings_ before them. The per-minute account setting is divided by 60
// for a limiter that works per second and is also its burst, so a whole minute's accounts may come
// at once.
BackendApi::BackendApi(BackendStorage& storage, BackendSettings settings, Now now)
    : storage_(storage),
      settings_(std::move(settings)),
      now_(std::move(now)),
      limiter_(settings_.requestsPerSecond, settings_.requestBurst),
      newAccounts_(settings_.newAccountsPerAddressPerMinute / 60,
                   settings_.newAccountsPerAddressPerMinute),
      // Without a kept key (tests), receipts are good for this process only.
      receipts_(settings_.receiptKey.empty() ? randomHex(32) : settings_.receiptKey),
      houseAds_(HouseAds::DefaultCreatives(), settings_.adsFillRate) {}

std::vector<ApiResponse> BackendApi::handleBatch(const std::vector<Request>& requests) {
    std::vector<ApiResponse> responses;
    responses.reserve(requests.size());
    try {
        // handle turns the refusals and errors of a single request into an answer, so one bad
        // request does not stop the rest. What reaches the catch below is a failure of the batch
        // as a whole.
        storage_.batch([&] {
            for (const auto& request : requests) {
                responses.push_back(
                    handle(request.path, request.body, request.ticket, request.peer));
            }
        });
    } catch (const std::exception& error) {
        logError("backend_commit_failed", {{"what", error.what()}, {"requests", requests.size()}});
        // Answers already made are thrown away, successes included, because the writes behind them
        // cannot be relied on once the batch has failed. The caller still gets one answer for each
        // request.
        responses.assign(requests.size(),
                         failure({500, "InternalError", "the request could not be completed"}));
    }
    return responses;
}

std::optional<SessionRecord> BackendApi::findSession(const std::string& ticketHash) {
    auto cached = sessions_.find(ticketHash);
    // A hit saves the read from storage. The record may have expired since it was cached, so the
    // caller must test expiresAt itself.
    if (cached != sessions_.end()) return cached->second;
    auto stored = storage_.findSession(ticketHash);
    // Only found sessions are cached, so made-up tickets do not fill the map, and a ticket stored
    // later is still found.
    if (stored) {
        constexpr std::size_t kMaxCached = 200000;
        // A full cache is emptied whole. Nothing is lost by it, as the next use of a session reads
        // it from storage again.
        if (sessions_.size() >= kMaxCached) sessions_.clear();
        sessions_.emplace(ticketHash, *stored);
    }
    return stored;
}

ApiResponse BackendApi::handle(std::string_view path, std::string_view body,
                               std::string_view ticket, std::string_view peer) {
    try {
        // Tested before parsing, so an oversized body costs no parse.
        if (body.size() > settings_.maxBodyBytes) {
            throw ApiFailure{413, "BodyTooLarge", "the body is too large"};
        }
        double nowSeconds = now_();
        // The limiters work with the fractional time, while stored records and expiry use whole
        // seconds.
        auto now = static_cast<std::int64_t>(std::floor(nowSeconds));
        Json parsed = parseBody(body);
        Fields fields(parsed);

        auto limit = [&](const std::string& caller, RateLimiter& limiter) {
            // acquire gives 0 when the call may go on, and the result is then empty. Otherwise the
            // wait is passed to the client in retryAfter with a 429.
            if (int wait = limiter.acquire(caller, nowSeconds)) {
                ApiResponse response = failure({429, "TooManyRequests", "slow down"});
                response.retryAfter = wait;
                return std::optional<ApiResponse>(response);
            }
            return std::optional<ApiResponse>();
        };

        // Login is the one path that works without a ticket, so it is answered before the ticket
        // is looked at.
        if (path == "/v1/login") {
            auto title = fields.text("titleId", 64);
            auto device = fields.text("deviceId", settings_.maxDeviceIdBytes);
            bool create = fields.flag("createAccount", false);
            if (title != settings_.titleId) {
                throw ApiFailure{403, "InvalidTitle", "this server does not serve that title"};
            }
            // The device identifier is the account's only credential, so it is kept hashed.
            auto deviceHash = sha256Hex(device);
            // Applied before storage is touched. The prefixes device: and player: keep the two
            // sorts of caller apart in the one limiter they share.
            if (auto refused = limit("device:" + deviceHash, limiter_)) return *refused;
            // This first try may only find an account. The second, behind the limit for the
            // address, may also create one.
            auto login = storage_.login(deviceHash, false, now);
            if (!login && create) {
                // Only a login that would make a new account counts against the address.
                if (auto refused = limit(std::string(peer), newAccounts_)) return *refused;
                login = storage_.login(deviceHash, true, now);
            }
            if (!login) throw ApiFailure{404, "AccountNotFound", "no account for this device"};
            // The plain ticket goes to the client alone. Storage gets its hash, and findSession is
            // later asked with the same hash.
            auto ticket = randomHex(32);
            auto expiresAt = now + settings_.ticketLifetimeSeconds;
            storage_.addSession(sha256Hex(ticket), login->playerId, expiresAt, now);
            return answer(200, {{"playerId", login->playerId},
                                {"sessionTicket", ticket},
                                {"newlyCreated", login->created},
                                {"expiresInSeconds", settings_.ticketLifetimeSeconds}});
        }

        // A missing or overlong ticket is refused before any hashing or lookup.
        if (ticket.empty() || ticket.size() > 128) {
            throw ApiFailure{401, "InvalidTicket", "a session ticket is required"};
        }
        auto session = findSession(sha256Hex(ticket));
        if (!session) throw ApiFailure{401, "InvalidTicket", "unknown session ticket"};
        // The end is exclusive: a ticket with expiresAt 1000 is already refused in second 1000.
        if (session->expiresAt <= now) {
            throw ApiFailure{401, "TicketExpired", "the session ticket has expired"};
        }
        // Counted per player, so several tickets of one player share the allowance. It has to
        // follow the ticket check, since the player is not known before.
        if (auto refused = limit("player:" + session->playerId, limiter_)) return *refused;
        return Call(*this, parsed, session->playerId, now).dispatch(path);
    } catch (const ApiFailure& refused) {
        // A refusal is an expected outcome, so it is answered with its own status and not logged
        // as an error.
        return failure(refused);
    } catch (const StorageError& error) {
        // The cause goes to the log, while the client gets a general text that gives away nothing
        // of the storage.
        logError("backend_storage_error", {{"path", path}, {"what", error.what()}});
        return failure({500, "InternalError", "the request could not be completed"});
    } catch (const std::exception& error) {
        logError("backend_request_error", {{"path", path}, {"what", error.what()}});
        return failure({500, "InternalError", "the request could not be completed"});
    }
}

}  // namespace ludo::server
