#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace ludo::test {

// A bare protocol client: sends exactly what a test writes, never pings by itself, so it
// can also play a client that goes silent or misbehaves. Its WebSocket lives in the .cpp,
// compiled once for every test that uses it.
class RawPeer {
public:
    explicit RawPeer(std::uint16_t port);
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    void sendRaw(const std::string& text);
    void send(const nlohmann::json& message) { sendRaw(message.dump()); }

    // The next message of kind `t` (others before it are dropped), or null on time-out.
    nlohmann::json waitFor(const std::string& t, double seconds = 3);
    // Everything that arrives within `seconds`.
    std::deque<nlohmann::json> drain(double seconds = 0.2);
    // True once the server has closed the connection (waits up to `seconds`).
    bool closedWithin(double seconds);

    nlohmann::json hello(const std::string& user = "", const std::string& token = "",
                         const std::string& version = "1");

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace ludo::test
