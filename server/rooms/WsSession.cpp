#include "server/rooms/WsSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <boost/container/static_vector.hpp>

#include <chrono>
#include <vector>

#include "server/LogThrottle.h"
#include "server/ServerLog.h"

namespace ludo::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

namespace {

// Frames per gathered write: two buffers each, within what one sendmsg takes.
constexpr std::size_t kFramesPerWrite = 32;
constexpr std::size_t kHandshakeHeaderLimit = 8 * 1024;
constexpr auto kHandshakeTimeout = std::chrono::seconds(5);

std::string_view failureReason(std::uint16_t code) {
    switch (code) {
        case ws::kMessageTooBig:
            return "message too big";
        case ws::kInvalidPayload:
            return "text message is not UTF-8";
        default:
            return "WebSocket protocol error";
    }
}

// The code a close frame answers a client's close with.
std::uint16_t answerTo(std::uint16_t code) {
    return code >= 1000 && code < 5000 ? code : std::uint16_t{ws::kNormalClosure};
}

thread_local std::vector<std::shared_ptr<WsSession>>* deferredFlushes = nullptr;

}  // namespace

WsSession::DeferredFlushes::DeferredFlushes() : outermost_(deferredFlushes == nullptr) {
    if (outermost_) deferredFlushes = &sessions_;
}

WsSession::DeferredFlushes::~DeferredFlushes() {
    if (!outermost_) return;
    deferredFlushes = nullptr;
    for (auto& session : sessions_)
        asio::post(session->socket_.get_executor(), [session] { session->flush(); });
}

WsSession::WsSession(asio::ip::tcp::socket socket, Lobby& lobby, const RoomsOptions& options)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      // Frames up to twice the limit reach the lobby, which answers with an error before
      // closing; anything larger is cut off here with a close frame.
      reader_(options.maxMessageBytes * 2),
      lobby_(lobby),
      options_(options) {
    boost::system::error_code ec;
    auto endpoint = socket_.remote_endpoint(ec);
    if (!ec) remote_ = endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

void WsSession::run() {
    timer_.expires_after(kHandshakeTimeout);
    timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec && !self->open_) self->shut();
    });
    request_ = std::make_unique<http::request_parser<http::empty_body>>();
    request_->header_limit(kHandshakeHeaderLimit);
    http::async_read(
        socket_, handshakeBuffer_, *request_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRequest(ec); });
}

void WsSession::onRequest(beast::error_code ec) {
    if (ec) return handshakeFailed(ec);
    // The handshake's answer (or its refusal) is the WebSocket layer's; the frames after it
    // are this session's own.
    auto handshake = std::make_shared<websocket::stream<asio::ip::tcp::socket&>>(socket_);
    handshake->async_accept(request_->get(), [self = shared_from_this(), handshake](
                                                 beast::error_code ec) { self->onAccept(ec); });
}

void WsSession::handshakeFailed(beast::error_code ec) {
    // Not a WebSocket client; nothing registered yet. Scanners may try thousands.
    static LogThrottle throttle(std::chrono::seconds(1));
    if (std::uint64_t suppressed = 0; throttle.allow(suppressed))
        logError("handshakeFailed",
                 {{"remote", remote_}, {"error", ec.message()}, {"suppressed", suppressed}});
    shut();
}

void WsSession::onAccept(beast::error_code ec) {
    request_.reset();
    if (ec) return handshakeFailed(ec);
    if (aborted_) return;
    open_ = true;
    timer_.cancel();
    boost::system::error_code ignored;
    socket_.non_blocking(true, ignored);
    // The lobby may refuse the connection at once, closing it from inside connect().
    registered_ = true;
    {
        DeferredFlushes deferred;
        id_ = lobby_.connect(*this, remote_);
    }
    // Bytes the client sent right behind its handshake.
    if (auto early = handshakeBuffer_.data(); early.size() > 0 && !stopReading_) {
        std::string bytes(static_cast<const char*>(early.data()), early.size());
        reader_.consume(bytes.data(), bytes.size(),
                        [this](const ws::ClientEvent& event) { return onEvent(event); });
    }
    handshakeBuffer_ = beast::flat_buffer();
    if (!aborted_) waitRead();
}

void WsSession::waitRead() {
    socket_.async_wait(asio::ip::tcp::socket::wait_read,
                       [self = shared_from_this()](beast::error_code ec) { self->onReadable(ec); });
}

void WsSession::onReadable(beast::error_code ec) {
    if (aborted_) return;
    if (ec) {
        lost(ec.message());
        shut();
        return;
    }
    // One buffer serves every connection of the thread: what a read leaves of an unfinished
    // frame is all the reader keeps.
    thread_local std::vector<char> chunk(64 * 1024);
    constexpr int kReadsPerWake = 4;
    for (int reads = 0; reads < kReadsPerWake; ++reads) {
        std::size_t size = socket_.read_some(asio::buffer(chunk), ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again) break;
        if (ec) {
            lost(ec == asio::error::eof ? "end of stream" : ec.message());
            shut();
            return;
        }
        // A closing connection only waits for the client to hang up.
        if (!stopReading_)
            reader_.consume(chunk.data(), size,
                            [this](const ws::ClientEvent& event) { return onEvent(event); });
        if (aborted_) return;
        if (size < chunk.size()) break;
    }
    waitRead();
}

bool WsSession::onEvent(const ws::ClientEvent& event) {
    switch (event.kind) {
        case ws::ClientEvent::Kind::Message:
            if (!registered_) return false;
            {
                DeferredFlushes deferred;
                lobby_.receive(id_, event.payload);
            }
            return !stopReading_;
        case ws::ClientEvent::Kind::Ping: {
            std::lock_guard lock(out_);
            if (!refusing_)
                enqueue(ws::Opcode::Pong, std::make_shared<const std::string>(event.payload));
            flushSoon();
            return true;
        }
        case ws::ClientEvent::Kind::Close:
            lost("closed");
            closeWith(answerTo(event.code));
            return false;
        case ws::ClientEvent::Kind::Fail:
            lost(failureReason(event.code));
            closeWith(event.code);
            return false;
    }
    return false;
}

void WsSession::lost(std::string_view reason) {
    if (registered_) {
        registered_ = false;
        DeferredFlushes deferred;
        lobby_.disconnect(id_, reason);
    }
    stopReading_ = true;
    std::lock_guard lock(out_);
    refusing_ = true;
}

void WsSession::enqueue(ws::Opcode opcode, std::shared_ptr<const std::string> payload) {
    if (closeQueued_ || aborted_) return;
    queuedBytes_ += payload->size();
    auto header = ws::serverFrameHeader(opcode, payload->size());
    queue_.push_back({std::move(payload), header});
}

void WsSession::send(std::shared_ptr<const std::string> frame) {
    std::lock_guard lock(out_);
    if (refusing_ || aborted_) return;
    enqueue(ws::Opcode::Text, std::move(frame));
    if (queuedBytes_ > options_.maxQueuedBytes) {
        // The client does not read: close it instead of buffering without bound. The lobby
        // is told later, never from inside its own call.
        refusing_ = true;
        asio::post(socket_.get_executor(), [self = shared_from_this()] {
            self->lost("output queue full");
            self->dropQueue();
            self->cutOff();
        });
        return;
    }
    flushSoon();
}

void WsSession::flushSoon() {
    // Frames queued by the handlers that run before the flush leave in the same write.
    if (flushPosted_ || writing_) return;
    flushPosted_ = true;
    if (deferredFlushes) {
        deferredFlushes->push_back(shared_from_this());
        return;
    }
    asio::post(socket_.get_executor(), [self = shared_from_this()] { self->flush(); });
}

void WsSession::flush() {
    boost::container::static_vector<asio::const_buffer, 2 * kFramesPerWrite> gather;
    {
        std::lock_guard lock(out_);
        flushPosted_ = false;
        if (writing_ || aborted_ || queue_.empty()) return;
        // Frames queued meanwhile go behind these; the ones written stay where they are.
        inFlight_ = 0;
        for (const auto& out : queue_) {
            if (inFlight_ == kFramesPerWrite) break;
            gather.push_back(asio::buffer(out.header.bytes.data(), out.header.size));
            gather.push_back(asio::buffer(*out.payload));
            ++inFlight_;
        }
        writing_ = true;
    }
    asio::async_write(
        socket_, gather,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onWrite(ec); });
}

void WsSession::dropQueue() {
    std::lock_guard lock(out_);
    // The frames being written stay owned until their handler has run.
    std::size_t keep = writing_ ? inFlight_ : 0;
    while (queue_.size() > keep) {
        queuedBytes_ -= queue_.back().payload->size();
        queue_.pop_back();
    }
}

void WsSession::onWrite(beast::error_code ec) {
    bool more = false, closeSent = false;
    {
        std::lock_guard lock(out_);
        writing_ = false;
        for (; inFlight_ > 0; --inFlight_) {
            queuedBytes_ -= queue_.front().payload->size();
            queue_.pop_front();
        }
        more = !queue_.empty();
        closeSent = !more && closeQueued_;
    }
    if (ec) {
        dropQueue();
        lost(ec.message());
        shut();
        return;
    }
    if (aborted_) return;
    if (more) {
        flush();
    } else if (closeSent) {
        // The close frame is out: the client hangs up, or the close timer resets it.
        boost::system::error_code ignored;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    }
}

void WsSession::close() {
    {
        std::lock_guard lock(out_);
        refusing_ = true;
    }
    // The lobby may call from another connection's thread; the socket is this one's.
    asio::post(socket_.get_executor(), [self = shared_from_this()] {
        self->registered_ = false;
        self->closeWith(ws::kPolicyViolation);
    });
}

void WsSession::closeWith(std::uint16_t code) {
    stopReading_ = true;
    {
        std::lock_guard lock(out_);
        refusing_ = true;
        if (closeQueued_ || aborted_) return;
        enqueue(ws::Opcode::Close, std::make_shared<const std::string>(ws::closePayload(code)));
        closeQueued_ = true;
        flushSoon();
    }
    // A client that stopped reading would hold a pending write, and so the close, for good.
    timer_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options_.closeTimeoutSeconds)));
    timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec) self->cutOff();
    });
}

void WsSession::cutOff() {
    // Reset rather than queue a FIN behind output the client will never read.
    beast::error_code ec;
    socket_.set_option(asio::socket_base::linger(true, 0), ec);
    shut();
}

void WsSession::abort() {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->shut(); });
}

void WsSession::shut() {
    registered_ = false;
    stopReading_ = true;
    {
        std::lock_guard lock(out_);
        refusing_ = true;
        aborted_ = true;
    }
    timer_.cancel();
    beast::error_code ec;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    socket_.close(ec);
}

}  // namespace ludo::server
