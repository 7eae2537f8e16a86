#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ludo::net {

// One WebSocket connection to ludo-server on a worker thread of its own. It sends the hello
// first, keeps the heartbeat, measures the network clock and drops the connection when
// nothing is heard within the time-out. Handlers run on the worker thread.
class WebSocketTransport {
public:
    struct Handlers {
        std::function<void(nlohmann::json)> message;  // every server message but pongs
        std::function<void(std::string)> closed;      // once per opened connection
    };

    explicit WebSocketTransport(Handlers handlers);
    ~WebSocketTransport();
    WebSocketTransport(const WebSocketTransport&) = delete;
    WebSocketTransport& operator=(const WebSocketTransport&) = delete;

    // Drops any current connection silently and connects anew.
    void open(const std::string& host, std::uint16_t port, std::string hello);
    void send(std::string text);
    // Closes gracefully; the closed handler gets "client".
    void close();
    void setTimeoutMs(int milliseconds);

    // Message payload bytes written to and read from the server, over every connection
    // (heartbeats included); safe from any thread.
    std::uint64_t bytesSent() const;
    std::uint64_t bytesReceived() const;

    // Local monotonic seconds plus the estimated offset; safe from any thread.
    double networkTime() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace ludo::net
