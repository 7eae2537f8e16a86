#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace boost::asio {
class io_context;
}

namespace ludo::server {

class BackendApi;
struct ApiResponse;

// HTTP/1.1 with keep-alive in front of BackendApi: POST <path> with a JSON body and
// "Authorization: Bearer <ticket>". Runs on the caller's io_context. A GET goes to the
// GET handler when one is set (the cross-promotion service shares the listener).
class BackendHttpServer {
public:
    // The answer to a GET of that target, or nothing when the handler does not serve it.
    using GetHandler = std::function<std::optional<ApiResponse>(std::string_view target)>;

    BackendHttpServer(boost::asio::io_context& io, BackendApi& api, GetHandler get = {});
    ~BackendHttpServer();
    BackendHttpServer(const BackendHttpServer&) = delete;
    BackendHttpServer& operator=(const BackendHttpServer&) = delete;

    // Binds and starts accepting; returns the bound port (useful when port is 0).
    std::uint16_t start(const std::string& address, std::uint16_t port);
    // Stops accepting and closes every open connection.
    void stop();
    // Stops accepting, closes the idle connections and answers the requests under way,
    // then calls `done`; connections still busy after `limit` seconds are closed first.
    void drain(double limit, std::function<void()> done);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace ludo::server
