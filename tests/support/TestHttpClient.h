#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace ludo::testing {

struct TestResponse {
    // 0 when the connection failed before an answer.
    int status = 0;
    std::string body;
    std::string retryAfter;
    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
};

// A blocking HTTP/1.1 client on one keep-alive connection to the backend (reconnects
// after the server closed it).
class TestHttpClient {
public:
    explicit TestHttpClient(std::uint16_t port);
    ~TestHttpClient();

    TestResponse post(const std::string& path, const std::string& body,
                      const std::string& ticket = {});
    TestResponse post(const std::string& path, const nlohmann::json& body,
                      const std::string& ticket = {}) {
        return post(path, body.dump(), ticket);
    }
    // Sends raw bytes and returns the answer (for malformed requests).
    TestResponse raw(const std::string& bytes);
    TestResponse request(const std::string& method, const std::string& path,
                         const std::string& body, const std::string& ticket);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ludo::testing
