/*
 * Runs a WebSocket client on a private io_context that makes progress only while a waiting method
 * runs it. The constructor connects, shakes hands and leaves one asynchronous read pending; each
 * completed read parses its message into the inbox and starts the next, until an error sets the
 * closed flag. waitFor, drain and closedWithin drive that loop on the calling thread, while sends
 * block and bypass it. Between those calls no message reaches the inbox and a close goes
 * unnoticed.
 */
#pragma once

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <nlohmann/json.hpp>

#include "platform/net/protocol/Protocol.h"

#include <chrono>
#include <deque>
#include <string>

namespace ludo::test {

// A bare protocol client: sends exactly what a test writes, never pings by itself, so it
// can also play a client that goes silent or misbehaves.
class RawPeer {
public:
    explicit RawPeer(std::uint16_t port) : ws_(io_) {
        boost::asio::ip::tcp::resolver resolver(io_);
        boost::asio::connect(ws_.next_layer(), resolver.resolve("127.0.0.1", std::to_string(port)));
        ws_.handshake("127.0.0.1", "/");
        ws_.text(true);
        ws_.read_message_max(1 << 20);
        startRead();
    }
    ~RawPeer() {
        boost::system::error_code ec;
        // Drops the TCP connection without a WebSocket close frame. The error is ignored because
        // the socket may already be closed.
        ws_.next_layer().close(ec);
    }

    void sendRaw(const std::string& text) {
        boost::system::error_code ec;
        // The write error is dropped on purpose: a server that hangs up mid-test shows up through
        // the pending read, as closed_.
        ws_.write(boost::asio::buffer(text), ec);
    }
    void send(const nlohmann::json& message) { sendRaw(message.dump()); }

    // The next message of kind `t` (others before it are dropped), or null on time-out.
    nlohmann::json waitFor(const std::string& t, double seconds = 3) {
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
        for (;;) {
            while (!inbox_.empty()) {
                nlohmann::json m = std::move(inbox_.front());
                inbox_.pop_front();
                if (m.value("t", "") == t) return m;
            }
            // Tested only after the inbox is empty, so an error message sent just before the
            // server closed is still found.
            if (closed_ || std::chrono::steady_clock::now() >= deadline) return nullptr;
            // A context that has run out of work stays stopped, and run_one_until would return at
            // once without this.
            io_.restart();
            io_.run_one_until(deadline);
        }
    }
    // Everything that arrives within `seconds`.
    std::deque<nlohmann::json> drain(double seconds = 0.2) {
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
        while (!closed_ && std::chrono::steady_clock::now() < deadline) {
            io_.restart();
            io_.run_one_until(deadline);
        }
        return std::exchange(inbox_, {});
    }
    // True once the server has closed the connection (waits up to `seconds`).
    bool closedWithin(double seconds) {
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
        while (!closed_ && std::chrono::steady_clock::now() < deadline) {
            io_.restart();
            io_.run_one_until(deadline);
        }
        return closed_;
    }

    nlohmann::json hello(const std::string& user = "", const std::string& token = "",
                         const std::string& version = "1") {
        nlohmann::json m{{"t", "hello"},
                         {"v", ludo::net::protocol::kVersion},
                         {"app", "ludo-test"},
                         {"version", version}};
        if (!user.empty()) m["user"] = user;
        if (!token.empty()) m["token"] = token;
        send(m);
        // Null when the server refuses the greeting: the wait ends on the close or after three
        // seconds.
        return waitFor("welcome");
    }

private:
    void startRead() {
        ws_.async_read(buffer_, [this](boost::system::error_code ec, std::size_t) {
            if (ec) {
                closed_ = true;
                return;
            }
            auto data = buffer_.cdata();
            inbox_.push_back(nlohmann::json::parse(
                static_cast<const char*>(data.data()),
                static_cast<const char*>(data.data()) + data.size(), nullptr, false));
            // The read appends to the buffer, so it must be emptied before the next one or two
            // messages would be parsed as one.
            buffer_.consume(buffer_.size());
            startRead();
        });
    }

    // Declared before ws_, which is built on it and must be destroyed first.
    boost::asio::io_context io_;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws_;
    boost::beast::flat_buffer buffer_;
    std::deque<nlohmann::json> inbox_;
    bool closed_ = false;
};

}  // namespace ludo::test
