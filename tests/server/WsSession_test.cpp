// One WebSocket session in this process, driven handler by handler, so the order in which
// write completions and closes meet is the test's to choose.
#include <gtest/gtest.h>
#include <poll.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <memory>
#include <thread>

#include "server/rooms/Lobby.h"
#include "server/rooms/WsSession.h"

namespace ludo::server {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

class WsSessionTest : public ::testing::Test {
protected:
    // Accepts one client whose kernel receive buffer is `receiveBuffer` bytes (0: default).
    void open(int receiveBuffer = 0) {
        lobby_ = std::make_unique<Lobby>(options, [] { return 0.0; });
        acceptor_.open(tcp::v4());
        acceptor_.bind({asio::ip::address_v4::loopback(), 0});
        acceptor_.listen();
        tcp::socket& raw = client_.next_layer();
        raw.open(tcp::v4());
        if (receiveBuffer > 0)
            raw.set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
        raw.connect(acceptor_.local_endpoint());
        session_ = std::make_shared<WsSession>(acceptor_.accept(), *lobby_, options);
        session_->run();
        std::thread handshake([this] { client_.handshake("127.0.0.1", "/"); });
        while (lobby_->connectionCount() == 0) io_.run_one();
        handshake.join();
    }
    void send(std::size_t bytes) {
        session_->send(std::make_shared<const std::string>(bytes, 'x'));
    }
    // Runs the server's handlers for a while of real time.
    void serve(double seconds) {
        io_.restart();
        io_.run_for(std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::duration<double>(seconds)));
    }
    // The client's socket was reset or shut by the server (looked at without reading).
    bool clientCutOff() {
        pollfd fd{client_.next_layer().native_handle(), POLLRDHUP, 0};
        return ::poll(&fd, 1, 0) == 1 && (fd.revents & (POLLERR | POLLHUP | POLLRDHUP));
    }

    RoomsOptions options;
    asio::io_context io_;
    std::unique_ptr<Lobby> lobby_;
    tcp::acceptor acceptor_{io_};
    std::shared_ptr<WsSession> session_;
    asio::io_context clientIo_;
    boost::beast::websocket::stream<tcp::socket> client_{clientIo_};
};

TEST_F(WsSessionTest, OverflowWhileAWriteCompletesKeepsTheFrameInFlightAndCloses) {
    options.maxQueuedBytes = 1000;
    open();
    // The first two frames fit the kernel's buffer, so their writes complete at once; the
    // third overflows the queue while the second's completion is still waiting to run.
    send(10);
    send(10);
    send(2000);
    serve(0.2);
    EXPECT_EQ(lobby_->connectionCount(), 0u);
    EXPECT_TRUE(clientCutOff());
}

TEST_F(WsSessionTest, CloseOfAClientThatStoppedReadingEndsWithinTheCloseTimeout) {
    options.maxQueuedBytes = 64 * 1024 * 1024;
    options.closeTimeoutSeconds = 0.3;
    open(4096);
    // Far more than the kernel buffers on both sides hold: a write stays pending for good.
    for (int i = 0; i < 256; ++i) send(64 * 1024);
    serve(0.2);
    session_->close();
    serve(1.0);
    EXPECT_TRUE(clientCutOff());
}

TEST_F(WsSessionTest, FramesQueuedTogetherArriveInOrderAndPingsAreAnswered) {
    open();
    bool ponged = false;
    client_.control_callback([&](boost::beast::websocket::frame_type kind, std::string_view data) {
        ponged = ponged || (kind == boost::beast::websocket::frame_type::pong && data == "hb");
    });
    client_.ping("hb");
    serve(0.05);
    for (std::size_t size : {3, 200, 70000}) send(size);
    serve(0.1);
    std::thread reader([&] {
        for (std::size_t size : {3, 200, 70000}) {
            boost::beast::flat_buffer buffer;
            client_.read(buffer);
            EXPECT_EQ(buffer.size(), size);
            EXPECT_TRUE(client_.got_text());
        }
    });
    serve(0.2);
    reader.join();
    EXPECT_TRUE(ponged);
}

}  // namespace
}  // namespace ludo::server
