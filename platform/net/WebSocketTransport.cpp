/*
 * Runs a WebSocket client connection on a worker thread with its own io_context. The public
 * methods that open, send and close post their work to that thread, so connection state needs no
 * lock; what other threads touch directly is atomic or guarded by clockMutex. Opening goes through
 * resolve, connect and handshake, after which a read loop, a write queue and a heartbeat timer run
 * as chains of asynchronous calls. Read and write errors and long silence end in fail(), which
 * reports the close if the connection is still the current one.
 */
#include "platform/net/WebSocketTransport.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/net/ClockEstimator.h"

namespace ludo::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using asio::ip::tcp;
using nlohmann::json;

namespace {

// Steady, so a change of the system time cannot look like silence. Clock samples and networkTime()
// must share this epoch for the offset to fit.
double localSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::chrono::steady_clock::duration millis(int ms) {
    return std::chrono::milliseconds(ms);
}

// State of one connection attempt, used on the worker thread alone. Pending completion handlers
// hold a shared pointer to it, so it outlives the operations still using its buffers.
struct Connection {
    explicit Connection(asio::io_context& io) : resolver(io), ws(io), timer(io) {}

    tcp::resolver resolver;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    asio::steady_timer timer;
    std::deque<std::string> out;
    bool open = false;
    bool writing = false;
    bool closing = false;
    bool done = false;
    std::string host;
    std::string hello;
    double helloSent = 0;
    double lastHeard = 0;
    std::int64_t nextPing = 1;
    std::map<std::int64_t, double> pingSent;
};

}  // namespace

struct WebSocketTransport::Impl : std::enable_shared_from_this<Impl> {
    explicit Impl(Handlers h) : handlers(std::move(h)), work(io.get_executor()) {}

    using Ptr = std::shared_ptr<Connection>;

    void open(std::string host, std::uint16_t port, std::string hello) {
        // abort() marks the old connection done, so fail() returns early for its pending handlers
        // and the closed handler is not called.
        if (conn) abort(conn);
        {
            // Samples the old connection took after the caller's reset must not survive.
            std::lock_guard lock(clockMutex);
            clock.reset();
        }
        auto c = std::make_shared<Connection>(io);
        conn = c;
        c->host = host + ":" + std::to_string(port);
        c->hello = std::move(hello);
        c->resolver.async_resolve(
            host, std::to_string(port),
            [this, c](beast::error_code ec, tcp::resolver::results_type results) {
                if (ec) return fail(c, "resolve: " + ec.message());
                // One deadline covers both TCP connect and WebSocket handshake: 3 s with the
                // default time-out, still 2 s if the time-out is 500 ms.
                beast::get_lowest_layer(c->ws).expires_after(
                    millis(std::max(timeoutMs.load(), 2000)));
                beast::get_lowest_layer(c->ws).async_connect(
                    results, [this, c](beast::error_code ec, const tcp::endpoint&) {
                        if (ec) return fail(c, "connect: " + ec.message());
                        // A throw is one small message; it must not wait for the
                        // previous one's acknowledgement.
                        beast::error_code ignored;
                        beast::get_lowest_layer(c->ws).socket().set_option(tcp::no_delay(true),
                                                                           ignored);
                        c->ws.async_handshake(c->host, "/", [this, c](beast::error_code ec) {
                            if (ec) return fail(c, "handshake: " + ec.message());
                            opened(c);
                        });
                    });
            });
    }

    void opened(const Ptr& c) {
        if (c->done) return;
        // The connect deadline would otherwise expire in mid-session. From here on tick() judges
        // silence, so Beast's idle time-out stays off; its handshake time-out still bounds the
        // closing handshake.
        beast::get_lowest_layer(c->ws).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = std::chrono::seconds(2);
        timeout.idle_timeout = websocket::stream_base::none();
        timeout.keep_alive_pings = false;
        c->ws.set_option(timeout);
        c->ws.text(true);
        c->ws.read_message_max(1 << 20);
        c->open = true;
        c->lastHeard = c->helloSent = localSeconds();
        write(c, std::move(c->hello));
        read(c);
        tick(c);
    }

    void read(const Ptr& c) {
        c->ws.async_read(c->buffer, [this, c](beast::error_code ec, std::size_t) {
            if (ec) return fail(c, ec == websocket::error::closed ? "server" : ec.message());
            double now = localSeconds();
            c->lastHeard = now;
            auto data = c->buffer.cdata();
            bytesReceived += data.size();
            // With exceptions off, bad text gives a discarded value that fails is_object() and is
            // skipped. The buffer is emptied only after parsing because data points into it.
            json message =
                json::parse(static_cast<const char*>(data.data()),
                            static_cast<const char*>(data.data()) + data.size(), nullptr, false);
            c->buffer.consume(c->buffer.size());
            if (message.is_object()) received(c, std::move(message), now);
            if (!c->done) read(c);
        });
    }

    void received(const Ptr& c, json message, double now) {
        std::string kind = message.value("t", "");
        // A connection being replaced still delivers; its clock samples belong to another
        // server session.
        if (c != conn) return;
        if (kind == "pong") {
            auto it = c->pingSent.find(message.value("id", std::int64_t{0}));
            if (it != c->pingSent.end()) {
                sample(it->second, message.value("time", std::int64_t{0}), now);
                c->pingSent.erase(it);
            }
            return;
        }
        if (kind == "welcome") {
            sample(c->helloSent, message.value("time", std::int64_t{0}), now);
            if (message.contains("limits")) {
                serverHeartbeatMs = message["limits"].value("heartbeatMs", 10000);
                // The server's time-out may be shorter than the pace assumed until now.
                c->timer.cancel();
                tick(c);
            }
        }
        if (handlers.message) handlers.message(std::move(message));
    }

    void sample(double sent, std::int64_t serverMs, double received) {
        std::lock_guard lock(clockMutex);
        clock.addSample(sent, static_cast<double>(serverMs) / 1000.0, received);
    }

    // A third of the shorter limit leaves time for several pings. The defaults give min(3333,
    // 1000) = 1000 ms; a time-out of 50 ms gives 16, raised to 20.
    int pingIntervalMs() const {
        return std::clamp(std::min(serverHeartbeatMs / 3, timeoutMs.load() / 3), 20, 1000);
    }

    // Each expiry checks the silence, sends a ping and arms the next wait. Silence is noticed only
    // at an expiry, so the drop can come up to about one interval after the time-out.
    void tick(const Ptr& c) {
        c->timer.expires_after(millis(pingIntervalMs()));
        c->timer.async_wait([this, c](beast::error_code ec) {
            if (ec || c->done || c->closing) return;
            double now = localSeconds();
            if (now - c->lastHeard > timeoutMs.load() / 1000.0) return fail(c, "timeout");
            std::int64_t id = c->nextPing++;
            c->pingSent[id] = now;
            while (c->pingSent.size() > 16) c->pingSent.erase(c->pingSent.begin());
            write(c, json{{"t", "ping"}, {"id", id}}.dump());
            tick(c);
        });
    }

    // Beast allows one pending async_write per stream, so text is queued and a flush starts only
    // when none is running.
    void write(const Ptr& c, std::string text) {
        if (c->done || c->closing) return;
        c->out.push_back(std::move(text));
        if (!c->writing && c->open) flush(c);
    }

    // Sends the front text and repeats from the completion until the queue is empty, then closes
    // if close() asked for it. The text stays in the deque during its write because asio::buffer
    // does not copy it.
    void flush(const Ptr& c) {
        if (c->out.empty()) {
            if (c->closing) closeGracefully(c);
            return;
        }
        c->writing = true;
        c->ws.async_write(asio::buffer(c->out.front()),
                          [this, c](beast::error_code ec, std::size_t) {
                              c->writing = false;
                              if (ec) return fail(c, ec.message());
                              bytesSent += c->out.front().size();
                              c->out.pop_front();
                              flush(c);
                          });
    }

    void closeGracefully(const Ptr& c) {
        c->ws.async_close(websocket::close_code::normal,
                          [this, c](beast::error_code) { abort(c); });
    }

    // Clearing conn drops later sends and messages and keeps fail() from calling the closed
    // handler again. That handler hears "client" at once, while queued text and the closing
    // handshake may still be under way. Without a connection nothing is called.
    void close() {
        if (!conn) return;
        Ptr c = conn;
        conn.reset();
        if (!c->open) {
            abort(c);
        } else {
            c->closing = true;
            c->timer.cancel();
            if (!c->writing) flush(c);
        }
        if (handlers.closed) handlers.closed("client");
    }

    // The first error wins: closing the socket makes other pending operations fail too, and those
    // stop at done. A connection that is no longer conn ends without a report.
    void fail(const Ptr& c, std::string reason) {
        if (c->done) return;
        abort(c);
        if (c == conn) {
            conn.reset();
            if (handlers.closed) handlers.closed(std::move(reason));
        }
    }

    void abort(const Ptr& c) {
        c->done = true;
        c->timer.cancel();
        c->resolver.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(c->ws).socket().close(ignored);
    }

    Handlers handlers;
    // Declared before work and conn, which refer to it, so it is destroyed after them.
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::thread thread;
    Ptr conn;  // worker thread only
    std::atomic<int> timeoutMs{3000};
    std::atomic<std::uint64_t> bytesSent{0};
    std::atomic<std::uint64_t> bytesReceived{0};
    int serverHeartbeatMs = 10000;
    mutable std::mutex clockMutex;
    ClockEstimator clock;
};

WebSocketTransport::WebSocketTransport(Handlers handlers)
    : impl_(std::make_shared<Impl>(std::move(handlers))) {
    impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

// The worker owns conn, so the teardown is posted. Without the guard run() returns after the last
// handler, including those of a graceful close in progress. Must not be called from a handler,
// since a thread cannot join itself.
WebSocketTransport::~WebSocketTransport() {
    asio::post(impl_->io, [impl = impl_.get()] {
        if (impl->conn) impl->abort(impl->conn);
        impl->conn.reset();
        impl->work.reset();
    });
    impl_->thread.join();
}

void WebSocketTransport::open(const std::string& host, std::uint16_t port, std::string hello) {
    {
        // Reset here as well, so networkTime() loses the old samples at once, not when the worker
        // reaches the request.
        std::lock_guard lock(impl_->clockMutex);
        impl_->clock.reset();
    }
    asio::post(impl_->io, [impl = impl_.get(), host, port, hello = std::move(hello)]() mutable {
        impl->open(std::move(host), port, std::move(hello));
    });
}

// Texts keep the order of the calls; one that finds no connection is dropped silently.
void WebSocketTransport::send(std::string text) {
    asio::post(impl_->io, [impl = impl_.get(), text = std::move(text)]() mutable {
        if (impl->conn) impl->write(impl->conn, std::move(text));
    });
}

void WebSocketTransport::close() {
    asio::post(impl_->io, [impl = impl_.get()] { impl->close(); });
}

void WebSocketTransport::setTimeoutMs(int milliseconds) {
    impl_->timeoutMs = std::max(milliseconds, 50);
}

std::uint64_t WebSocketTransport::bytesSent() const {
    return impl_->bytesSent;
}

std::uint64_t WebSocketTransport::bytesReceived() const {
    return impl_->bytesReceived;
}

double WebSocketTransport::networkTime() const {
    std::lock_guard lock(impl_->clockMutex);
    return localSeconds() + impl_->clock.offset();
}

}  // namespace ludo::net
