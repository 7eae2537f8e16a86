/*
 * Speaks JSON over HTTP to the backend server and hands the outcomes to the main thread's queue. A
 * public method builds a body on the caller's thread, starts a coroutine on the one worker thread
 * that runs the Asio loop, and returns. There runRequest or runDataWrite goes through
 * authorizedExchange, which renews a ticket that has run out, to exchange, which posts the
 * request; decode turns the reply into a value or an error, and deliver queues it. Ticket and
 * connections belong to the worker, playerId_ to the main thread.
 */
#include "platform/backend/HttpBackendClient.h"

// GCC 12 reports the frame allocator of Asio's awaitable as mismatched (a known false alarm).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <thread>
#include <unordered_set>

#include "engine/Clock.h"
#include "platform/backend/protocol/BackendWireJson.h"

namespace ludo::backend {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

namespace {

constexpr const char* kLoginPath = "/v1/login";

struct Reply {
    int status = 0;  // 0: no answer
    std::string body;
    std::string networkError;
};

// Kept alive between requests together with its buffer, since a read may take in bytes beyond the
// response it returns. Owned by the exchange using it, or by idle while it waits.
struct Connection {
    explicit Connection(asio::io_context& io) : stream(io) {}
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    std::chrono::steady_clock::time_point idleSince;
};

// Status 0 becomes NetworkError, a status other than 200 the server's own error, and 200 goes
// through parse. Parsers may throw on bad JSON, because a missing key or a wrong type in at() or
// get() ends here as BadResponse with the reply's status. parse is taken by reference so that it
// can hand out more than the value, as runDataWrite does with storedSeq.
template <typename T, typename Parse>
BackendResult<T> decode(const Reply& reply, Parse& parse) {
    if (reply.status == 0) return BackendError{0, "NetworkError", reply.networkError};
    try {
        // With false as the last argument, malformed text gives a discarded value instead of an
        // exception. That is no object, so a 502 with an HTML page becomes HttpError with the page
        // as its message, and a 200 with such a page BadResponse.
        Json json = Json::parse(reply.body, nullptr, false);
        if (reply.status != 200) {
            bool described = json.is_object() && json.contains("error");
            return BackendError{reply.status,
                                described ? json["error"].get<std::string>() : "HttpError",
                                described ? json.value("message", "") : reply.body};
        }
        if (!json.is_object()) return BackendError{reply.status, "BadResponse", "not an object"};
        return BackendResult<T>(parse(json));
    } catch (const Json::exception& error) {
        return BackendError{reply.status, "BadResponse", error.what()};
    }
}

// Each key holds an object of which just the text under "value" is kept. One entry without it
// fails the whole answer.
DataMap parseData(const Json& json) {
    DataMap data;
    for (const auto& [key, entry] : json.at("data").items()) {
        data[key] = entry.at("value").get<std::string>();
    }
    return data;
}

std::vector<LeaderboardEntry> parseBoard(const Json& json) {
    return json.at("entries").get<std::vector<LeaderboardEntry>>();
}

TradeInfo parseTrade(const Json& json) {
    return json.at("trade").get<TradeInfo>();
}

Done parseDone(const Json&) {
    return {};
}

}  // namespace

// What has to live as long as the worker thread. The coroutines hold a bare pointer to it, which
// stays valid because the destructor joins the thread before the members go. A single thread runs
// io, so the worker's own state needs no lock; it can change across a co_await, though, where
// other requests get their turn.
struct HttpBackendClient::Impl {
    Impl(BackendConfig config, eng::MainThreadQueue& queue)
        : config(std::move(config)),
          queue(queue),
          work(asio::make_work_guard(io)),
          alive(std::make_shared<bool>(true)),
          guard(alive) {
        // Sequence numbers start at the wall clock in microseconds, so the writes of a
        // later run (a reinstall) are newer than those of an earlier one.
        auto since = eng::Clock::current().now().time_since_epoch();
        nextSeq = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
        // Started in the constructor's body, when all members exist, as the loop uses them at
        // once. The work guard keeps run() from returning while there is nothing to do.
        thread = std::thread([this] { io.run(); });
    }

    ~Impl() {
        // Released first, so results already queued for the main thread are dropped from here on,
        // even while the worker is winding up.
        alive.reset();
        // The worker's state is changed on the worker itself. Closing a busy socket ends its
        // pending read or write with an error, so that coroutine can finish; otherwise the join
        // would wait for the server or the time-out.
        asio::post(io, [this] {
            stopping = true;
            idle.clear();
            beast::error_code ignored;
            for (auto* connection : busy) connection->stream.socket().close(ignored);
        });
        work.reset();
        thread.join();
    }

    // Runs on the worker; the callback runs when the queue is drained. The weak guard is checked
    // there and not here, since the client can be destroyed between the two.
    template <typename T>
    void deliver(const Callback<T>& done, BackendResult<T> result) {
        if (!done || stopping) return;
        queue.post([guard = guard, done, result = std::move(result)] {
            if (guard.lock()) done(result);
        });
    }

    std::unique_ptr<Connection> takeIdle() {
        // The server closes connections idle for long; never reuse one near that age.
        auto now = std::chrono::steady_clock::now();
        // The newest connection is at the back. If that one has been idle for 10 seconds, those
        // before it have been for at least as long, so the loop drops them all and the caller
        // opens a new one.
        while (!idle.empty()) {
            auto connection = std::move(idle.back());
            idle.pop_back();
            if (now - connection->idleSince < std::chrono::seconds(10)) return connection;
        }
        return nullptr;
    }

    asio::awaitable<Reply> exchange(std::string path, std::string body) {
        const auto timeout = std::chrono::milliseconds(
            static_cast<std::int64_t>(config.requestTimeoutSeconds * 1000));
        for (int attempt = 0; attempt < 2 && !stopping; ++attempt) {
            auto connection = takeIdle();
            bool reused = connection != nullptr;
            beast::error_code error;
            if (!connection) {
                connection = std::make_unique<Connection>(io);
                tcp::resolver resolver(io);
                auto endpoints = co_await resolver.async_resolve(
                    config.host, std::to_string(config.port),
                    asio::redirect_error(asio::use_awaitable, error));
                if (error) co_return Reply{0, {}, error.message()};
                connection->stream.expires_after(timeout);
                co_await connection->stream.async_connect(
                    endpoints, asio::redirect_error(asio::use_awaitable, error));
                if (error) co_return Reply{0, {}, error.message()};
            }
            http::request<http::string_body> request{http::verb::post, path, 11};
            request.set(http::field::host, config.host);
            request.set(http::field::content_type, "application/json");
            // Read on each attempt, so the resend after a renewal carries the new ticket without
            // being told.
            if (path != kLoginPath) request.set(http::field::authorization, "Bearer " + ticket);
            request.keep_alive(true);
            request.body() = body;
            request.prepare_payload();

            Connection* raw = connection.get();
            // Listed while a write or read is pending, so the destructor can close its socket;
            // taken out right after, before the connection may be freed.
            busy.insert(raw);
            http::response<http::string_body> response;
            connection->stream.expires_after(timeout);
            co_await http::async_write(connection->stream, request,
                                       asio::redirect_error(asio::use_awaitable, error));
            if (!error) {
                co_await http::async_read(connection->stream, connection->buffer, response,
                                          asio::redirect_error(asio::use_awaitable, error));
            }
            busy.erase(raw);
            if (error) {
                // A kept-alive connection the server had already closed never saw the
                // request: send it once more on a new one.
                bool closedWhileIdle =
                    reused && (error == http::error::end_of_stream ||
                               error == asio::error::connection_reset ||
                               error == asio::error::broken_pipe || error == asio::error::eof);
                if (closedWhileIdle) {
                    // The others kept from then are as likely gone (a restarted server):
                    // the second attempt takes a new connection.
                    idle.clear();
                    continue;
                }
                co_return Reply{
                    0, {}, error == beast::error::timeout ? "timed out" : error.message()};
            }
            // A connection the server wants closed, or one finishing during shutdown, is not kept:
            // it closes when this coroutine lets go of it.
            if (response.keep_alive() && !stopping) {
                connection->idleSince = std::chrono::steady_clock::now();
                idle.push_back(std::move(connection));
            }
            co_return Reply{
                static_cast<int>(response.result_int()), std::move(response.body()), {}};
        }
        // Reached when stopping ended the loop: a second attempt cannot continue again, as idle
        // was cleared and its connection is new.
        co_return Reply{0, {}, "the client is closing"};
    }

    bool needsLogin(const std::string& path) const { return path != kLoginPath && ticket.empty(); }

    static bool ticketRefused(const Reply& reply) {
        if (reply.status != 401) return false;
        Json json = Json::parse(reply.body, nullptr, false);
        return json.is_object() && json.contains("error") && json["error"].is_string() &&
               (json["error"] == "TicketExpired" || json["error"] == "InvalidTicket");
    }

    // A request whose ticket has run out logs in again as the last login did and is sent
    // once more with the new ticket. Requests refused together share one new login.
    asio::awaitable<Reply> authorizedExchange(std::string path, std::string body) {
        // Kept to tell afterwards whether another request has renewed the ticket in the meantime.
        // Say two requests sent with ticket A are refused: the first logs in and stores B; the
        // second waits, sees that B is not A, and goes straight to the resend.
        const std::string used = ticket;
        Reply reply = co_await exchange(path, body);
        if (path == kLoginPath || !ticketRefused(reply) || loginBody.empty() || stopping)
            co_return reply;
        // Looks again every 5 ms while another request's login is under way. Between the end of
        // this loop and renewing = true there is no co_await, so two requests cannot both start a
        // login.
        while (renewing && !stopping) {
            asio::steady_timer pause(io, std::chrono::milliseconds(5));
            beast::error_code ignored;
            co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
        }
        if (ticket == used) {
            renewing = true;
            Reply login = co_await exchange(kLoginPath, loginBody);
            renewing = false;
            // A failed renewal returns the original refusal, so the caller hears of the ticket and
            // not of the login. The ticket stays the old one, and a request that waited tries a
            // login of its own.
            if (login.status != 200) co_return reply;
            Json json = Json::parse(login.body, nullptr, false);
            if (!json.is_object() || !json.contains("sessionTicket") ||
                !json["sessionTicket"].is_string())
                co_return reply;
            ticket = json["sessionTicket"].get<std::string>();
        }
        // The resend goes through exchange, not through this method, so a second refusal is final
        // and there is no endless renewing.
        co_return co_await exchange(path, std::move(body));
    }

    BackendConfig config;
    eng::MainThreadQueue& queue;
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::thread thread;
    // Owned by the main thread: delivered results run only while it lives. The worker
    // reads only the weak copy, which never changes.
    std::shared_ptr<bool> alive;
    const std::weak_ptr<bool> guard;
    // Taken by the calling thread in updateData and by the worker in runDataWrite, hence atomic.
    std::atomic<std::int64_t> nextSeq{0};

    // Worker thread only. The last successful login's body names the device, the
    // account's credential: kept in memory for renewing the ticket, never logged.
    std::string ticket;
    std::string loginBody;
    bool renewing = false;
    std::vector<std::unique_ptr<Connection>> idle;
    std::unordered_set<Connection*> busy;
    bool stopping = false;
};

namespace {

const BackendError kNotLoggedIn{0, "NotLoggedIn", "no successful login yet"};

// Runs one call on the worker, from the login check to the delivery. Its arguments are taken by
// value: the coroutine may start after the public method has returned, when references to the
// caller's strings could dangle. parse runs here too, so a parser may touch the worker's state but
// not the main thread's.
template <typename T, typename Parse>
asio::awaitable<void> runRequest(HttpBackendClient::Impl* impl, std::string path, std::string body,
                                 BackendClient::Callback<T> done, Parse parse) {
    // ticket is filled when the login's reply is decoded, so a call that gets here while the first
    // login is still under way ends as NotLoggedIn without any traffic.
    if (impl->needsLogin(path)) {
        impl->deliver(done, BackendResult<T>(kNotLoggedIn));
        co_return;
    }
    Reply reply = co_await impl->authorizedExchange(path, std::move(body));
    impl->deliver(done, decode<T>(reply, parse));
}

// A data write refused because the stored number came from another run of the game (a
// clock set back) is sent again with a number above it; one refused for a newer write of
// this run stays refused.
asio::awaitable<void> runDataWrite(HttpBackendClient::Impl* impl, std::string path, std::string key,
                                   std::string value, std::int64_t seq,
                                   BackendClient::Callback<DataWriteResult> done) {
    if (impl->needsLogin(path)) {
        impl->deliver(done, BackendResult<DataWriteResult>(kNotLoggedIn));
        co_return;
    }
    for (int attempt = 0;; ++attempt) {
        Json body{{"entries", {{{"key", key}, {"value", value}, {"seq", seq}}}}};
        Reply reply = co_await impl->authorizedExchange(path, body.dump());
        // Filled by parse as a side result, as DataWriteResult has no place for it. It stays 0
        // when the reply is an error.
        std::int64_t storedSeq = 0;
        auto parse = [&](const Json& json) {
            const Json& entry = json.at("entries").at(0);
            DataWriteResult result{key, entry.at("applied").get<bool>(), std::nullopt};
            if (entry.contains("value") && entry["value"].is_string()) {
                result.storedValue = entry["value"].get<std::string>();
            }
            storedSeq = entry.at("seq").get<std::int64_t>();
            return result;
        };
        auto result = decode<DataWriteResult>(reply, parse);
        std::int64_t next = impl->nextSeq.load();
        // The numbers this run has handed out are below nextSeq, so a stored one at or above it
        // came from elsewhere. With seq 100, nextSeq 101 and 500 stored, the write is repeated,
        // once at most. With nextSeq 105 and 103 stored, a later write of this run has won and the
        // refusal is delivered.
        if (result.ok() && !result.value().applied && storedSeq >= next && attempt == 0) {
            // Raises the counter past the stored number unless another write has done so already;
            // a failed exchange reloads next, and the loop tests again. With 500 stored, nextSeq
            // becomes 501, this write takes 501 and later ones go on from 502.
            while (next <= storedSeq && !impl->nextSeq.compare_exchange_weak(next, storedSeq + 1)) {
            }
            seq = impl->nextSeq.fetch_add(1);
            continue;
        }
        impl->deliver(done, std::move(result));
        co_return;
    }
}

}  // namespace

HttpBackendClient::HttpBackendClient(BackendConfig config, eng::MainThreadQueue& queue)
    : impl_(std::make_unique<Impl>(std::move(config), queue)) {}

// Defined here, where Impl is complete, as unique_ptr needs that to delete it. It blocks until the
// worker has ended.
HttpBackendClient::~HttpBackendClient() = default;

template <typename T, typename Parse>
void HttpBackendClient::request(const char* path, std::string body, Callback<T> done, Parse parse) {
    Impl* impl = impl_.get();
    asio::co_spawn(impl->io,
                   runRequest<T>(impl, path, std::move(body), std::move(done), std::move(parse)),
                   asio::detached);
}

void HttpBackendClient::login(const std::string& deviceId, bool createAccount,
                              Callback<LoginResult> done) {
    Impl* impl = impl_.get();
    Json body{{"titleId", impl->config.titleId},
              {"deviceId", deviceId},
              {"createAccount", createAccount}};
    // The player identifier changes on the main thread, just before the caller hears of it.
    auto onMain = [this, done = std::move(done)](const BackendResult<LoginResult>& result) {
        if (result.ok()) playerId_ = result.value().playerId;
        if (done) done(result);
    };
    // A renewal finds the account this login made, so it never creates one.
    Json renewal = body;
    renewal["createAccount"] = false;
    // The parser runs on the worker, where ticket and loginBody belong, and before the result is
    // posted, so the ticket is in place when the caller hears of the login. A reply that lacks the
    // player or the ticket throws before either is set, and an earlier login stays in force.
    request<LoginResult>(kLoginPath, body.dump(), std::move(onMain),
                         [impl, renewal = renewal.dump()](const Json& json) {
                             LoginResult result{json.at("playerId").get<std::string>(),
                                                json.value("newlyCreated", false)};
                             impl->ticket = json.at("sessionTicket").get<std::string>();
                             impl->loginBody = renewal;
                             return result;
                         });
}

void HttpBackendClient::getUserData(Callback<DataMap> done) {
    request<DataMap>("/v1/user-data/get", "{}", std::move(done), parseData);
}

// Shared by user and publisher data, which draw on one series of numbers; within a key they need
// not be consecutive, just rising.
void HttpBackendClient::updateData(const char* path, const std::string& key,
                                   const std::string& value, Callback<DataWriteResult> done) {
    Impl* impl = impl_.get();
    // Numbered in the order of the calls, so the server keeps the last one issued.
    std::int64_t seq = impl->nextSeq.fetch_add(1);
    asio::co_spawn(impl->io, runDataWrite(impl, path, key, value, seq, std::move(done)),
                   asio::detached);
}

void HttpBackendClient::updateUserData(const std::string& key, const std::string& value,
                                       Callback<DataWriteResult> done) {
    updateData("/v1/user-data/update", key, value, std::move(done));
}

void HttpBackendClient::getPublisherData(Callback<DataMap> done) {
    request<DataMap>("/v1/publisher-data/get", "{}", std::move(done), parseData);
}

void HttpBackendClient::updatePublisherData(const std::string& key, const std::string& value,
                                            Callback<DataWriteResult> done) {
    updateData("/v1/publisher-data/update", key, value, std::move(done));
}

void HttpBackendClient::updateStatistics(const std::vector<StatisticValue>& values,
                                         Callback<Done> done) {
    request<Done>("/v1/statistics/update", OrderedJson{{"statistics", values}}.dump(),
                  std::move(done), parseDone);
}

void HttpBackendClient::logAnalytics(const std::vector<AnalyticsEvent>& events,
                                     Callback<Done> done) {
    // An explicit array, so an empty batch is sent as [] and not as null.
    Json list = Json::array();
    for (const auto& event : events)
        list.push_back(
            {{"name", event.name}, {"parameter", event.parameter}, {"value", event.value}});
    request<Done>("/v1/analytics/log", Json{{"events", list}}.dump(), std::move(done), parseDone);
}

void HttpBackendClient::getStatistics(Callback<std::vector<StatisticValue>> done) {
    request<std::vector<StatisticValue>>(
        "/v1/statistics/get", "{}", std::move(done),
        [](const Json& json) { return json.at("statistics").get<std::vector<StatisticValue>>(); });
}

void HttpBackendClient::getLeaderboard(const std::string& statistic, int startPosition,
                                       int maxCount, Callback<std::vector<LeaderboardEntry>> done) {
    Json body{{"statistic", statistic}, {"startPosition", startPosition}, {"maxCount", maxCount}};
    request<std::vector<LeaderboardEntry>>("/v1/leaderboard/get", body.dump(), std::move(done),
                                           parseBoard);
}

void HttpBackendClient::getFriendsLeaderboardAroundPlayer(
    const std::string& statistic, int maxCount, Callback<std::vector<LeaderboardEntry>> done) {
    Json body{{"statistic", statistic}, {"maxCount", maxCount}};
    request<std::vector<LeaderboardEntry>>("/v1/leaderboard/friends-around", body.dump(),
                                           std::move(done), parseBoard);
}

void HttpBackendClient::addFriend(const std::string& playerId, Callback<Done> done) {
    // The double braces make an object with one member; single ones would give an array of two
    // strings.
    request<Done>("/v1/friends/add", Json{{"playerId", playerId}}.dump(), std::move(done),
                  parseDone);
}

void HttpBackendClient::updateDisplayName(const std::string& name, Callback<Done> done) {
    request<Done>("/v1/profile/display-name", Json{{"displayName", name}}.dump(), std::move(done),
                  parseDone);
}

void HttpBackendClient::updateAvatarUrl(const std::string& url, Callback<Done> done) {
    request<Done>("/v1/profile/avatar-url", Json{{"avatarUrl", url}}.dump(), std::move(done),
                  parseDone);
}

void HttpBackendClient::getInventory(Callback<std::vector<ItemInstance>> done) {
    request<std::vector<ItemInstance>>(
        "/v1/inventory/get", "{}", std::move(done),
        [](const Json& json) { return json.at("items").get<std::vector<ItemInstance>>(); });
}

void HttpBackendClient::openTrade(const std::vector<std::string>& allowedPlayerIds,
                                  const std::vector<std::string>& offeredInstanceIds,
                                  Callback<TradeInfo> done) {
    Json body{{"allowedPlayerIds", allowedPlayerIds}, {"offeredInstanceIds", offeredInstanceIds}};
    request<TradeInfo>("/v1/trades/open", body.dump(), std::move(done), parseTrade);
}

void HttpBackendClient::getTradeStatus(const std::string& offeringPlayerId,
                                       const std::string& tradeId, Callback<TradeInfo> done) {
    Json body{{"offeringPlayerId", offeringPlayerId}, {"tradeId", tradeId}};
    request<TradeInfo>("/v1/trades/get", body.dump(), std::move(done), parseTrade);
}

void HttpBackendClient::acceptTrade(const std::string& offeringPlayerId, const std::string& tradeId,
                                    Callback<TradeInfo> done) {
    Json body{{"offeringPlayerId", offeringPlayerId}, {"tradeId", tradeId}};
    request<TradeInfo>("/v1/trades/accept", body.dump(), std::move(done), parseTrade);
}

void HttpBackendClient::cancelTrade(const std::string& tradeId, Callback<TradeInfo> done) {
    request<TradeInfo>("/v1/trades/cancel", Json{{"tradeId", tradeId}}.dump(), std::move(done),
                       parseTrade);
}

namespace {

// The four texts are all required; one missing throws, and in getPurchases that fails the whole
// list.
PurchaseReceipt parseReceipt(const Json& json) {
    return {json.at("productId").get<std::string>(), json.at("playerId").get<std::string>(),
            json.at("purchaseId").get<std::string>(), json.at("signature").get<std::string>()};
}

}  // namespace

void HttpBackendClient::buyProduct(const std::string& productId, Callback<PurchaseReceipt> done) {
    request<PurchaseReceipt>("/v1/purchases/buy", Json{{"productId", productId}}.dump(),
                             std::move(done),
                             [](const Json& json) { return parseReceipt(json.at("receipt")); });
}

void HttpBackendClient::getPurchases(Callback<std::vector<PurchaseReceipt>> done) {
    request<std::vector<PurchaseReceipt>>("/v1/purchases/get", "{}", std::move(done),
                                          [](const Json& json) {
                                              std::vector<PurchaseReceipt> receipts;
                                              for (const auto& receipt : json.at("receipts"))
                                                  receipts.push_back(parseReceipt(receipt));
                                              return receipts;
                                          });
}

void HttpBackendClient::nextAd(const std::string& kind, Callback<std::optional<AdCreative>> done) {
    request<std::optional<AdCreative>>(
        "/v1/ads/next", Json{{"kind", kind}}.dump(), std::move(done),
        [](const Json& json) -> std::optional<AdCreative> {
            const Json& creative = json.at("creative");
            // No fill is a null creative and gives a successful result with an empty value; a
            // reply without the key at all is a BadResponse.
            if (creative.is_null()) return std::nullopt;
            return AdCreative{
                creative.at("id").get<std::string>(), creative.at("kind").get<std::string>(),
                creative.at("picture").get<std::string>(), creative.at("link").get<std::string>()};
        });
}

}  // namespace ludo::backend
