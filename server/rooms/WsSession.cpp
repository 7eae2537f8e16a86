#include "server/rooms/WsSession.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>

#include <chrono>

#include "server/LogThrottle.h"
#include "server/ServerLog.h"

namespace ludo::server {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

WsSession::WsSession(boost::asio::ip::tcp::socket socket, Lobby& lobby, const RoomsOptions& options)
    : ws_(std::move(socket)), closeTimer_(ws_.get_executor()), lobby_(lobby), options_(options) {
    boost::system::error_code ec;
    auto endpoint = beast::get_lowest_layer(ws_).socket().remote_endpoint(ec);
    if (!ec) remote_ = endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

void WsSession::run() {
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = std::chrono::seconds(5);
    timeout.idle_timeout = websocket::stream_base::none();
    timeout.keep_alive_pings = false;
    ws_.set_option(timeout);
    // Frames up to twice the limit reach the lobby, which answers with an error before
    // closing; anything larger is cut off by the WebSocket layer itself.
    ws_.read_message_max(options_.maxMessageBytes * 2);
    ws_.auto_fragment(false);
    ws_.text(true);
    ws_.async_accept([self = shared_from_this()](beast::error_code ec) { self->onAccept(ec); });
}

void WsSession::onAccept(beast::error_code ec) {
    if (ec) {
        // Not a WebSocket client; nothing registered yet. Scanners may try thousands.
        static LogThrottle throttle(std::chrono::seconds(1));
        if (std::uint64_t suppressed = 0; throttle.allow(suppressed))
            logError("handshakeFailed",
                     {{"remote", remote_}, {"error", ec.message()}, {"suppressed", suppressed}});
        return;
    }
    // The lobby may refuse the connection at once, closing it from inside connect().
    registered_ = true;
    id_ = lobby_.connect(*this, remote_);
    if (!closing_) doRead();
}

void WsSession::doRead() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        self->onRead(ec);
    });
}

void WsSession::onRead(beast::error_code ec) {
    if (ec) {
        lost(ec == websocket::error::closed ? "closed" : ec.message());
        return;
    }
    if (!registered_) return;
    auto data = buffer_.cdata();
    lobby_.receive(id_, std::string_view(static_cast<const char*>(data.data()), data.size()));
    buffer_.consume(buffer_.size());
    // A large message must not pin its buffer for the connection's whole life.
    if (buffer_.capacity() > 4096) buffer_.shrink_to_fit();
    if (!closing_) doRead();
}

void WsSession::lost(std::string_view reason) {
    if (registered_) {
        registered_ = false;
        lobby_.disconnect(id_, reason);
    }
    closing_ = true;
}

void WsSession::send(std::shared_ptr<const std::string> frame) {
    if (closing_) return;
    queuedBytes_ += frame->size();
    queue_.push_back(std::move(frame));
    if (queuedBytes_ > options_.maxQueuedBytes) {
        // The client does not read: close it instead of buffering without bound. The lobby
        // is told later, never from inside its own call.
        closing_ = true;
        boost::asio::post(ws_.get_executor(), [self = shared_from_this()] {
            self->lost("output queue full");
            self->dropQueue();
            self->cutOff();
        });
        return;
    }
    if (!writing_) doWrite();
}

void WsSession::doWrite() {
    writing_ = true;
    ws_.async_write(
        boost::asio::buffer(*queue_.front()),
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onWrite(ec); });
}

void WsSession::dropQueue() {
    // The frame being written stays owned until its handler has run.
    std::size_t keep = writing_ && !queue_.empty() ? 1 : 0;
    while (queue_.size() > keep) {
        queuedBytes_ -= queue_.back()->size();
        queue_.pop_back();
    }
}

void WsSession::onWrite(beast::error_code ec) {
    writing_ = false;
    if (ec) {
        dropQueue();
        lost(ec.message());
        return;
    }
    queuedBytes_ -= queue_.front()->size();
    queue_.pop_front();
    if (aborted_) return;
    if (!queue_.empty()) {
        doWrite();
    } else if (closing_ && !registered_) {
        doClose();
    }
}

void WsSession::close() {
    registered_ = false;
    closing_ = true;
    // A client that stopped reading would hold a pending write, and so the close, for good.
    closeTimer_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options_.closeTimeoutSeconds)));
    closeTimer_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec) self->cutOff();
    });
    if (!writing_) doClose();
}

void WsSession::doClose() {
    ws_.async_close(websocket::close_code::policy_error,
                    [self = shared_from_this()](beast::error_code) { self->abort(); });
}

void WsSession::cutOff() {
    // Reset rather than queue a FIN behind output the client will never read.
    beast::error_code ec;
    beast::get_lowest_layer(ws_).socket().set_option(boost::asio::socket_base::linger(true, 0), ec);
    abort();
}

void WsSession::abort() {
    registered_ = false;
    closing_ = true;
    aborted_ = true;
    closeTimer_.cancel();
    beast::error_code ec;
    beast::get_lowest_layer(ws_).socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
    beast::get_lowest_layer(ws_).socket().close(ec);
}

}  // namespace ludo::server
