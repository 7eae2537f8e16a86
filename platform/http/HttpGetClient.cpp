#include "platform/http/HttpGetClient.h"

// GCC 12 reports the frame allocator of Asio's awaitable as mismatched (a known false alarm).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Log.h"

namespace ludo::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;

// The constructor starts the thread in its body, once all members exist. The worker copies guard
// while the destructor resets alive; as these are separate objects, neither thread touches one
// that the other is changing.
struct HttpGetClient::Impl {
    explicit Impl(eng::MainThreadQueue& queue)
        : queue(queue),
          work(asio::make_work_guard(io)),
          alive(std::make_shared<bool>(true)),
          guard(alive) {
        thread = std::thread([this] { io.run(); });
    }

    ~Impl() {
        // Dropping alive first silences replies already queued. Releasing the work guard alone
        // would let run() go on until pending fetches finish, so stop() ends it early, and the
        // join must come before the members are destroyed.
        alive.reset();
        work.reset();
        io.stop();
        thread.join();
    }

    void deliver(const std::function<void(const HttpReply&)>& done, HttpReply reply) {
        // The closure holds no pointer to Impl, so it may wait in the queue after the client is
        // gone. The check relies on the client being destroyed on the thread that drains the
        // queue.
        queue.post([guard = guard, done, reply = std::move(reply)] {
            if (guard.lock()) done(reply);
        });
    }

    // Parameters are taken by value because they live in the coroutine's frame across each
    // suspension.
    asio::awaitable<HttpReply> exchange(Url url, std::chrono::milliseconds timeout) {
        beast::error_code error;
        tcp::resolver resolver(io);
        auto endpoints = co_await resolver.async_resolve(
            url.host, url.port, asio::redirect_error(asio::use_awaitable, error));
        if (error) co_return HttpReply{};
        beast::tcp_stream stream(io);
        // Set once and not renewed, so connecting, writing and reading share it, starting after
        // the name lookup: with 5 s, a connect of 2 s leaves 3 s for the rest.
        stream.expires_after(timeout);
        co_await stream.async_connect(endpoints, asio::redirect_error(asio::use_awaitable, error));
        if (error) co_return HttpReply{};
        bhttp::request<bhttp::empty_body> request{bhttp::verb::get, url.target, 11};
        request.set(bhttp::field::host, url.host);
        request.keep_alive(false);
        co_await bhttp::async_write(stream, request,
                                    asio::redirect_error(asio::use_awaitable, error));
        if (error) co_return HttpReply{};
        beast::flat_buffer buffer;
        bhttp::response_parser<bhttp::string_body> parser;
        parser.body_limit(kMaxBodyBytes);
        co_await bhttp::async_read(stream, buffer, parser,
                                   asio::redirect_error(asio::use_awaitable, error));
        beast::error_code ignored;
        // Uses its own error variable so that a failed shutdown cannot overwrite the result of the
        // read, which is tested next.
        stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        // A body cut short or too large is no answer: never half a picture.
        if (error) co_return HttpReply{};
        // Any status the server sends is passed on with its body, so a 404 arrives as 404 and a
        // redirect is not followed.
        co_return HttpReply{static_cast<int>(parser.get().result_int()),
                            std::move(parser.get().body())};
    }

    eng::MainThreadQueue& queue;
    asio::io_context io;
    // Without this, run() would return as soon as no fetch was pending, and later ones would never
    // start.
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::thread thread;
    std::shared_ptr<bool> alive;
    const std::weak_ptr<bool> guard;
};

HttpGetClient::HttpGetClient(eng::MainThreadQueue& queue) : impl_(std::make_unique<Impl>(queue)) {}

HttpGetClient::~HttpGetClient() = default;

std::optional<HttpGetClient::Url> HttpGetClient::ParseUrl(const std::string& url) {
    static constexpr std::string_view kScheme = "http://";
    if (url.compare(0, kScheme.size(), kScheme) != 0) return std::nullopt;
    // Host and target go into the request text as they are, so spaces and control characters are
    // refused. The unsigned type keeps bytes above 0x7f from turning negative and failing the
    // test.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return std::nullopt;
    const std::string rest = url.substr(kScheme.size());
    const auto slash = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, slash);
    std::string target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (!target.empty() && target.front() != '/') target = "/" + target;
    if (const auto hash = target.find('#'); hash != std::string::npos) target.resize(hash);
    if (authority.find('@') != std::string::npos) return std::nullopt;
    Url parts{authority, "80", target};
    if (const auto colon = authority.rfind(':'); colon != std::string::npos) {
        parts.host = authority.substr(0, colon);
        parts.port = authority.substr(colon + 1);
        // The length and digit tests come before stoi so that it cannot throw: at most it sees
        // 99999, which the range test then refuses.
        if (parts.port.empty() || parts.port.size() > 5 ||
            !std::all_of(parts.port.begin(), parts.port.end(),
                         [](unsigned char c) { return std::isdigit(c); }) ||
            std::stoi(parts.port) == 0 || std::stoi(parts.port) > 65535)
            return std::nullopt;
    }
    if (parts.host.empty()) return std::nullopt;
    return parts;
}

void HttpGetClient::get(const std::string& url, double timeoutSeconds,
                        std::function<void(const HttpReply&)> done) {
    auto parts = ParseUrl(url);
    if (!parts) {
        eng::Log::info("http: not an http:// address, not fetched");
        // Even a refused address is answered through the queue, so done never runs inside get.
        impl_->deliver(done, HttpReply{});
        return;
    }
    const auto timeout =
        std::chrono::milliseconds(static_cast<std::int64_t>(std::max(timeoutSeconds, 0.0) * 1000));
    // The raw Impl pointer holds because the coroutine runs only on the worker, which is joined
    // before Impl goes away.
    asio::co_spawn(
        impl_->io,
        [impl = impl_.get(), parts = std::move(*parts), timeout,
         done = std::move(done)]() -> asio::awaitable<void> {
            HttpReply reply = co_await impl->exchange(parts, timeout);
            impl->deliver(done, std::move(reply));
        },
        asio::detached);
}

}  // namespace ludo::http
