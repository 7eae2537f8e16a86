#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <deque>
#include <memory>
#include <string>

#include "server/rooms/Lobby.h"
#include "server/rooms/Peer.h"

namespace ludo::server {

// One client's WebSocket. It only moves text frames: every rule lives in the lobby.
class WsSession final : public Peer, public std::enable_shared_from_this<WsSession> {
public:
    WsSession(boost::asio::ip::tcp::socket socket, Lobby& lobby, const RoomsOptions& options);

    void run();
    void send(std::shared_ptr<const std::string> frame) override;
    void close() override;
    // Server shutdown: drop the socket without telling the lobby.
    void abort();

private:
    void onAccept(boost::beast::error_code ec);
    void doRead();
    void onRead(boost::beast::error_code ec);
    void doWrite();
    void onWrite(boost::beast::error_code ec);
    void doClose();
    void dropQueue();
    void cutOff();
    void lost(std::string_view reason);

    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    boost::asio::steady_timer closeTimer_;
    boost::beast::flat_buffer buffer_;
    Lobby& lobby_;
    const RoomsOptions& options_;
    std::string remote_;
    Lobby::ConnId id_ = 0;
    bool registered_ = false;  // the lobby knows this connection
    bool closing_ = false;
    bool writing_ = false;
    bool aborted_ = false;  // the socket is closed; nothing more is written
    std::deque<std::shared_ptr<const std::string>> queue_;
    std::size_t queuedBytes_ = 0;
};

}  // namespace ludo::server
