#pragma once

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "server/rooms/RoomsOptions.h"

namespace ludo::server {

// The realtime rooms over WebSocket: the listener and the lobby's timer on the given
// io_context, the connections on it too or, with options.threads above one, on that many
// threads of their own.
class RoomsServer {
public:
    RoomsServer(boost::asio::io_context& io, std::string address, std::uint16_t port,
                RoomsOptions options);
    ~RoomsServer();
    RoomsServer(const RoomsServer&) = delete;
    RoomsServer& operator=(const RoomsServer&) = delete;

    // Binds and listens; logs "listening" with the bound port, which it returns. Throws
    // boost::system::system_error when it cannot.
    std::uint16_t start();
    // Stops accepting and drops every connection.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ludo::server
