/*
 * Plays a WebSocket client against a server on loopback, using a private io_context that no
 * background thread runs. One read is always pending while the connection lives, and its handler
 * fills an inbox of parsed messages. That handler runs only inside runUntil, so nothing arrives
 * between calls; the waiting methods all go through it and then look at the inbox or the closed
 * flag. Writes block and bypass the inbox.
 */
#include "tests/support/RawPeer.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "platform/net/protocol/Protocol.h"

#include <chrono>
#include <utility>

namespace ludo::test {

struct RawPeer::Connection {
    boost::asio::io_context io;
    // Built from io, so io has to be declared first; the stream is then also destroyed before it.
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws{io};
    boost::beast::flat_buffer buffer;
    std::deque<nlohmann::json> inbox;
    bool closed = false;

    // Re-arms itself after each message, so at most one read is outstanding. The first error ends
    // the chain and marks the connection closed.
    void startRead() {
        ws.async_read(buffer, [this](boost::system::error_code ec, std::size_t) {
            if (ec) {
                closed = true;
                return;
            }
            auto data = buffer.cdata();
            inbox.push_back(nlohmann::json::parse(
                static_cast<const char*>(data.data()),
                static_cast<const char*>(data.data()) + data.size(), nullptr, false));
            // async_read appends to the buffer, so without this the next message would be parsed
            // together with this one.
            buffer.consume(buffer.size());
            startRead();
        });
    }

    // Runs the connection's handlers until `stop` holds or `seconds` have passed.
    template <typename Stop>
    void runUntil(double seconds, Stop stop) {
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
        // The stop condition is tested before the closed flag, so messages queued before a close
        // can still be taken.
        while (!stop() && !closed && std::chrono::steady_clock::now() < deadline) {
            // A context that ran out of work stays stopped, and run_one_until would return at once
            // without this.
            io.restart();
            io.run_one_until(deadline);
        }
    }
};

RawPeer::RawPeer(std::uint16_t port) : connection_(std::make_unique<Connection>()) {
    auto& ws = connection_->ws;
    boost::asio::ip::tcp::resolver resolver(connection_->io);
    boost::asio::connect(ws.next_layer(), resolver.resolve("127.0.0.1", std::to_string(port)));
    ws.handshake("127.0.0.1", "/");
    ws.text(true);
    ws.read_message_max(1 << 20);
    connection_->startRead();
}

// Drops the TCP connection without a WebSocket close handshake. The pending read's handler never
// runs, as nothing drives io any more.
RawPeer::~RawPeer() {
    boost::system::error_code ec;
    connection_->ws.next_layer().close(ec);
}

// A failed write is ignored here; a lost connection shows through the read side instead.
void RawPeer::sendRaw(const std::string& text) {
    boost::system::error_code ec;
    connection_->ws.write(boost::asio::buffer(text), ec);
}

nlohmann::json RawPeer::waitFor(const std::string& t, double seconds) {
    nlohmann::json found;
    auto& inbox = connection_->inbox;
    // This stop condition also consumes: with a, welcome, b queued, waiting for welcome drops a,
    // returns welcome and leaves b for the next call.
    auto take = [&] {
        while (!inbox.empty()) {
            nlohmann::json m = std::move(inbox.front());
            inbox.pop_front();
            if (m.value("t", "") == t) {
                found = std::move(m);
                return true;
            }
        }
        return false;
    };
    connection_->runUntil(seconds, take);
    return found;
}

std::deque<nlohmann::json> RawPeer::drain(double seconds) {
    connection_->runUntil(seconds, [] { return false; });
    return std::exchange(connection_->inbox, {});
}

bool RawPeer::closedWithin(double seconds) {
    connection_->runUntil(seconds, [] { return false; });
    return connection_->closed;
}

nlohmann::json RawPeer::hello(const std::string& user, const std::string& token,
                              const std::string& version) {
    nlohmann::json m{{"t", "hello"},
                     {"v", ludo::net::protocol::kVersion},
                     {"app", "ludo-test"},
                     {"version", version}};
    if (!user.empty()) m["user"] = user;
    if (!token.empty()) m["token"] = token;
    send(m);
    return waitFor("welcome");
}

}  // namespace ludo::test
