#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/rooms/Lobby.h"
#include "server/rooms/Peer.h"
#include "server/rooms/WsFrames.h"

namespace ludo::server {

// One client's WebSocket. It only moves text frames: every rule lives in the lobby. After
// the opening handshake it frames messages itself: frames queued while a handler runs are
// written together, one gathered write per connection, and reads go through one buffer
// shared by the thread's connections, so an idle connection holds no read buffer.
class WsSession final : public Peer, public std::enable_shared_from_this<WsSession> {
public:
    WsSession(boost::asio::ip::tcp::socket socket, Lobby& lobby, const RoomsOptions& options);

    void run();
    // Send and close may be called from any thread; the rest runs on the socket's.
    void send(std::shared_ptr<const std::string> frame) override;
    void close() override;
    // Server shutdown: drop the socket without telling the lobby.
    void abort();

    // While one is alive on a thread, the flushes that frames queued from it ask for are
    // posted when it ends: a thread in the lobby's turn wakes no other thread during it.
    class DeferredFlushes {
    public:
        DeferredFlushes();
        ~DeferredFlushes();
        DeferredFlushes(const DeferredFlushes&) = delete;
        DeferredFlushes& operator=(const DeferredFlushes&) = delete;

    private:
        std::vector<std::shared_ptr<WsSession>> sessions_;
        bool outermost_;
    };

private:
    struct Outgoing {
        std::shared_ptr<const std::string> payload;
        ws::FrameHeader header;
    };

    void onRequest(boost::beast::error_code ec);
    void onAccept(boost::beast::error_code ec);
    void handshakeFailed(boost::beast::error_code ec);
    void waitRead();
    void onReadable(boost::beast::error_code ec);
    bool onEvent(const ws::ClientEvent& event);
    // Called with out_ held.
    void enqueue(ws::Opcode opcode, std::shared_ptr<const std::string> payload);
    void flushSoon();
    void flush();
    void onWrite(boost::beast::error_code ec);
    // Ends with a close frame once the queue is written; the client then hangs up.
    void closeWith(std::uint16_t code);
    void dropQueue();
    void cutOff();
    void lost(std::string_view reason);
    void shut();

    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer timer_;  // the handshake's, then the close's time-out
    boost::beast::flat_buffer handshakeBuffer_;
    std::unique_ptr<boost::beast::http::request_parser<boost::beast::http::empty_body>> request_;
    ws::ClientFrameReader reader_;
    Lobby& lobby_;
    const RoomsOptions& options_;
    std::string remote_;
    Lobby::ConnId id_ = 0;
    bool open_ = false;         // the handshake is done
    bool registered_ = false;   // the lobby knows this connection
    bool stopReading_ = false;  // what the client sends now is not read

    // The output, shared with the threads the lobby calls from.
    std::mutex out_;
    bool refusing_ = false;  // no more frames but a pong or the close frame
    bool closeQueued_ = false;
    bool writing_ = false;
    bool flushPosted_ = false;
    std::atomic<bool> aborted_ = false;  // the socket is closed; nothing more is written
    std::deque<Outgoing> queue_;
    std::size_t inFlight_ = 0;  // frames at the queue's front being written
    std::size_t queuedBytes_ = 0;
};

}  // namespace ludo::server
