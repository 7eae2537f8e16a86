/*
 * Accepts HTTP connections and answers their requests from coroutines on the caller's io_context.
 * Each connection loops over read, answer and write: a GET is offered to the GET handler, and a
 * POST becomes a BackendApi request that waits in a shared batch until runBatch() wakes it. The
 * connection map, the batch and the drain flags are shared by those coroutines without a lock or
 * strand, so the code relies on one thread running the io_context. Coroutines and posted handlers
 * hold the Impl, which can therefore outlive the BackendHttpServer that made it.
 */
#include "server/backend/BackendHttpServer.h"

// GCC 12 reports the frame allocator of Asio's awaitable as mismatched (a known false alarm).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <functional>
#include <unordered_map>
#include <vector>

#include "server/LogThrottle.h"
#include "server/ServerLog.h"
#include "server/backend/BackendApi.h"
#include "server/backend/HttpApiRequest.h"

namespace ludo::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// A request waiting for the batch it joined; its connection sleeps on the timer until the
// batch is done.
struct PendingRequest {
    // The expiry is the largest time point, so the timer does not fire by itself: the wait ends
    // when runBatch() cancels it.
    explicit PendingRequest(asio::io_context& io)
        : done(io, asio::steady_timer::time_point::max()) {}
    // Holds views into the HTTP request and the peer text, which live in the frame of the
    // connection() that is waiting.
    BackendApi::Request request;
    ApiResponse answer;
    asio::steady_timer done;
};

// Derives from enable_shared_from_this so that each coroutine and posted batch run can keep the
// object alive until it finishes.
struct BackendHttpServer::Impl : std::enable_shared_from_this<Impl> {
    Impl(asio::io_context& io, BackendApi& api, GetHandler get)
        : io(io), api(api), get(std::move(get)), acceptor(io), drainLimit(io) {}

    // A connection as drain() sees it: its request being read or answered, or idle.
    struct Connection {
        beast::tcp_stream* stream;
        // Bytes left over from the previous read count as busy: they are the start of a request
        // the client sent ahead.
        const beast::flat_buffer* buffer;
        const http::request_parser<http::string_body>* parser = nullptr;
        bool answering = false;
        bool busy() const {
            return answering || buffer->size() > 0 || (parser && parser->got_some());
        }
    };

    // Closing a socket makes its pending read or write complete with an error later, through the
    // event loop. The coroutine then removes its own entry, so the map does not change while this
    // loop walks it.
    void closeIdle(bool all) {
        beast::error_code ignored;
        for (auto& [stream, connection] : connections)
            if (all || !connection.busy()) stream->socket().close(ignored);
    }

    // Called after each connection leaves and once from drain(), which covers a drain that begins
    // with no connections. The callback is moved out and cleared before it runs, so later calls
    // find it empty and it runs once per drain.
    void connectionEnded() {
        if (draining && connections.empty() && drained) {
            drainLimit.cancel();
            auto done = std::move(drained);
            drained = nullptr;
            done();
        }
    }

    // Requests read in the same turn of the event loop are answered after one commit.
    // The batch runs once every read that was ready has been queued, so no request waits
    // for others that have not arrived.
    asio::awaitable<ApiResponse> handle(BackendApi::Request request) {
        // Lives in this coroutine's frame, so the pointer put in the batch stays valid while the
        // coroutine is suspended below.
        PendingRequest pending(io);
        pending.request = request;
        batch.push_back(&pending);
        // The first request to enter an empty batch schedules the run; the later ones join it.
        // With three requests queued in one turn, one runBatch() is posted and answers all three.
        if (batch.size() == 1) {
            asio::post(io, [self = shared_from_this()] { self->runBatch(); });
        }
        // Cancelling the timer is the normal wake-up and reports an error code, which is why the
        // code is ignored.
        beast::error_code ignored;
        co_await pending.done.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
        co_return std::move(pending.answer);
    }

    // Takes up to kMaxBatch waiting requests, has the API answer them together, then hands each
    // answer to the request at the same index.
    void runBatch() {
        // A bounded batch keeps one commit, and the wait of its first request, short.
        constexpr std::size_t kMaxBatch = 256;
        if (batch.empty()) return;
        std::vector<PendingRequest*> running;
        if (batch.size() <= kMaxBatch) {
            running.swap(batch);
        } else {
            // The rest needs its own run, because handle() posts one only when the batch was
            // empty. With 600 waiting, three runs take 256, 256 and 88.
            running.assign(batch.begin(), batch.begin() + kMaxBatch);
            batch.erase(batch.begin(), batch.begin() + kMaxBatch);
            asio::post(io, [self = shared_from_this()] { self->runBatch(); });
        }
        // Copies the requests into a plain list for the API; the order matches running, which the
        // loop at the end depends on.
        std::vector<BackendApi::Request> requests;
        requests.reserve(running.size());
        for (auto* pending : running) requests.push_back(pending->request);
        std::vector<ApiResponse> answers;
        try {
            answers = api.handleBatch(requests);
        } catch (...) {
            // Every waiting connection must be woken, whatever failed.
            answers.assign(running.size(), errorAnswer(500, "InternalError", "unexpected failure"));
        }
        // The answer is stored before the cancel, since the woken coroutine moves it out.
        // Cancelling only queues that wake-up, so the pending objects stay alive throughout the
        // loop.
        for (std::size_t i = 0; i < running.size(); ++i) {
            running[i]->answer = std::move(answers[i]);
            running[i]->done.cancel();
        }
    }

    // Runs until the acceptor is closed by stop() or drain(). Each accepted socket gets its own
    // detached coroutine, so a slow client does not hold up the next accept.
    asio::awaitable<void> acceptLoop() {
        auto self = shared_from_this();
        while (acceptor.is_open()) {
            beast::error_code error;
            tcp::socket socket =
                co_await acceptor.async_accept(asio::redirect_error(asio::use_awaitable, error));
            // Closing the acceptor aborts the wait; the second test catches a close that happened
            // while an accept was already completing.
            if (error == asio::error::operation_aborted || !acceptor.is_open()) break;
            if (error) {
                // Out of descriptors and the like: pause instead of spinning.
                if (std::uint64_t suppressed = 0; acceptLog.allow(suppressed))
                    logError("backend_accept_failed",
                             {{"what", error.message()}, {"suppressed", suppressed}});
                asio::steady_timer pause(io, std::chrono::milliseconds(100));
                co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, error));
                continue;
            }
            asio::co_spawn(io, connection(std::move(socket)), asio::detached);
        }
    }

    // The version goes in first because keep_alive() chooses its header by it, and
    // prepare_payload() comes last because it derives Content-Length from the body.
    static http::response<http::string_body> respond(const ApiResponse& answer, unsigned version,
                                                     bool keepAlive) {
        http::response<http::string_body> response{static_cast<http::status>(answer.status),
                                                   version};
        response.set(http::field::content_type, answer.contentType);
        response.set(http::field::cache_control, "no-store");
        // Zero means no Retry-After header.
        if (answer.retryAfter > 0) {
            response.set(http::field::retry_after, std::to_string(answer.retryAfter));
        }
        response.keep_alive(keepAlive);
        response.body() = answer.body;
        response.prepare_payload();
        return response;
    }

    static ApiResponse errorAnswer(int status, const char* code, const char* message) {
        nlohmann::json body{{"error", code}, {"message", message}};
        return {status, body.dump(), 0};
    }

    // Serves one client until it hangs up, fails, times out, asks to close or a drain ends it. All
    // breaks lead to the same clean-up below the loop, so the map entry never outlives the stream
    // and buffer it points to.
    asio::awaitable<void> connection(tcp::socket socket) {
        auto self = shared_from_this();
        // With an error code, a client that has already gone yields an unspecified address instead
        // of an exception.
        beast::error_code noPeer;
        const std::string peer = socket.remote_endpoint(noPeer).address().to_string();
        beast::tcp_stream stream(std::move(socket));
        beast::flat_buffer buffer;
        // References to unordered_map elements survive rehashing, so this one stays valid while
        // other connections come and go.
        Connection& tracked = connections[&stream] = Connection{&stream, &buffer};
        const auto idle = std::chrono::seconds(api.settings().idleTimeoutSeconds);
        for (;;) {
            // A Beast parser handles one message, so each turn makes a new one; the buffer is kept
            // because it may already hold the next request.
            http::request_parser<http::string_body> parser;
            parser.body_limit(api.settings().maxBodyBytes);
            parser.header_limit(16 * 1024);
            tracked.parser = &parser;
            // A drain may have begun while the last answer was being written. An idle connection
            // ends here, but a request already in the buffer is still read and answered.
            if (draining && !tracked.busy()) break;
            // The deadline covers the whole read, not each packet: with the default of 30 seconds,
            // a request must arrive completely within 30 seconds of this point.
            stream.expires_after(idle);
            beast::error_code error;
            co_await http::async_read(stream, buffer, parser,
                                      asio::redirect_error(asio::use_awaitable, error));
            if (error) {
                // Answer what the client can fix; timeouts and hang-ups just close.
                std::optional<ApiResponse> answer;
                // Both limits come from the parser set up above. The third case takes other errors
                // of Beast's HTTP category, except the two that mean the client closed the
                // connection, between messages or in the middle of one.
                if (error == http::error::body_limit) {
                    answer = errorAnswer(413, "BodyTooLarge", "the body is too large");
                } else if (error == http::error::header_limit) {
                    answer = errorAnswer(431, "HeaderTooLarge", "the header is too large");
                } else if (error.category() ==
                               beast::error_code(http::error::end_of_stream).category() &&
                           error != http::error::end_of_stream &&
                           error != http::error::partial_message) {
                    answer = errorAnswer(400, "InvalidHttp", "the request is not valid HTTP");
                }
                if (answer) {
                    // No request was fully parsed, so the version is fixed: 11 is Beast's form of
                    // HTTP/1.1. The connection closes afterwards, as the position in the input is
                    // no longer reliable.
                    auto response = respond(*answer, 11, false);
                    stream.expires_after(idle);
                    co_await http::async_write(stream, response,
                                               asio::redirect_error(asio::use_awaitable, error));
                }
                break;
            }
            // Marks the connection busy while it waits for its batch, so that closeIdle(false)
            // leaves it open.
            tracked.answering = true;
            auto& request = parser.get();
            ApiResponse answer;
            std::optional<ApiResponse> got;
            // A GET the handler declines falls through to apiRequestOf(), which accepts only POST,
            // and so ends as a 405.
            if (get && request.method() == http::verb::get) got = get(request.target());
            if (got) {
                answer = std::move(*got);
            } else if (auto operation = apiRequestOf(request, peer)) {
                answer = co_await handle(*operation);
            } else {
                answer = errorAnswer(405, "MethodNotAllowed", "every operation is a POST");
            }
            // Read after the answer is ready, so a drain that started during the wait makes this
            // response announce the close.
            bool keepAlive = request.keep_alive() && !draining;
            auto response = respond(answer, request.version(), keepAlive);
            // Sets a new deadline for the write; the old one counted from the start of the read.
            stream.expires_after(idle);
            co_await http::async_write(stream, response,
                                       asio::redirect_error(asio::use_awaitable, error));
            // The parser is destroyed at the end of this turn, so the pointer is dropped; from
            // here on only buffered bytes make the connection busy.
            tracked.answering = false;
            tracked.parser = nullptr;
            if (error || !keepAlive) break;
        }
        // The entry must go before connectionEnded() checks whether the map is empty.
        connections.erase(&stream);
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        connectionEnded();
    }

    asio::io_context& io;
    BackendApi& api;
    GetHandler get;
    tcp::acceptor acceptor;
    LogThrottle acceptLog{std::chrono::seconds(1)};
    std::unordered_map<beast::tcp_stream*, Connection> connections;
    // Pointers into the frames of suspended handle() calls; the batch does not own them.
    std::vector<PendingRequest*> batch;
    bool draining = false;
    asio::steady_timer drainLimit;
    std::function<void()> drained;
};

BackendHttpServer::BackendHttpServer(asio::io_context& io, BackendApi& api, GetHandler get)
    : impl_(std::make_shared<Impl>(io, api, std::move(get))) {}

BackendHttpServer::~BackendHttpServer() {
    stop();
}

// Throws when the address is malformed or the port cannot be bound. The reuse option must be set
// before bind() to have an effect.
std::uint16_t BackendHttpServer::start(const std::string& address, std::uint16_t port) {
    tcp::endpoint endpoint(asio::ip::make_address(address), port);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen(asio::socket_base::max_listen_connections);
    asio::co_spawn(impl_->io, impl_->acceptLoop(), asio::detached);
    // Asks the socket for its port, since with port 0 the system picks one.
    return impl_->acceptor.local_endpoint().port();
}

// Cancelling the drain timer keeps a drain in progress from firing its limit later; its callback
// can still run once the last connection ends.
void BackendHttpServer::stop() {
    beast::error_code ignored;
    impl_->acceptor.close(ignored);
    impl_->drainLimit.cancel();
    impl_->closeIdle(true);
}

void BackendHttpServer::drain(double limit, std::function<void()> done) {
    beast::error_code ignored;
    impl_->acceptor.close(ignored);
    impl_->draining = true;
    impl_->drained = std::move(done);
    impl_->closeIdle(false);
    impl_->drainLimit.expires_after(std::chrono::duration_cast<asio::steady_timer::duration>(
        std::chrono::duration<double>(limit)));
    // A cancelled wait arrives with an error and closes nothing; only a limit that really passed
    // closes the busy connections.
    impl_->drainLimit.async_wait([impl = impl_](beast::error_code ec) {
        if (!ec) impl->closeIdle(true);
    });
    // Let the closed connections end before looking whether any are left.
    asio::post(impl_->io, [impl = impl_] { impl->connectionEnded(); });
}

}  // namespace ludo::server
