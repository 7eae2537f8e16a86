/*
 * Accepts TCP connections on one io_context, wraps each in a WsSession and runs it there or on a
 * worker thread, while a repeating timer drives the lobby that the sessions share. start binds
 * first, then announces the node in the directory if there is one, and has the workers ready
 * before the first accept. stop silences the lobby before it aborts sessions and joins threads.
 * The session list and the worker rotation have no lock: they belong to the thread that runs the
 * given io_context.
 */
#include "server/rooms/RoomsServer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <list>
#include <thread>
#include <vector>

#include "server/LogThrottle.h"
#include "server/ServerLog.h"
#include "server/rooms/Lobby.h"
#include "server/rooms/RedisDirectory.h"
#include "server/rooms/WsSession.h"

namespace ludo::server {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Monotonic, so intervals measured with it do not jump when the wall clock is changed.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// One event-loop thread of its own for connections.
struct Worker {
    // Declaration order matters: the thread runs io as soon as it is constructed, so io and its
    // work guard must exist by then. Without the guard, run would return at once for lack of work.
    asio::io_context io{1};
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::thread thread{[this] { io.run(); }};
};

struct RoomsServer::Impl {
    Impl(asio::io_context& io, std::string address, std::uint16_t port, RoomsOptions options)
        : io(io),
          address(std::move(address)),
          port(port),
          options(options),
          directory(options.redisAddress.empty()
                        ? nullptr
                        : std::make_unique<RedisDirectory>(RedisDirectory::Settings{
                              options.redisAddress, options.nodeTtlSeconds})),
          lobby(options, steadySeconds, directory.get()),
          acceptor(io),
          acceptPause(io),
          timer(io) {}

    // Where the next connection lives: this thread alone, or the workers in turn.
    asio::io_context& nextContext() {
        if (workers.empty()) return io;
        // Round robin: with 3 workers, connections go to 0, 1, 2, 0 and so on.
        return workers[nextWorker++ % workers.size()]->io;
    }

    void accept() {
        acceptor.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
            if (stopped) return;
            if (ec) {
                // Closing the acceptor ends a pending accept with this code, and returning here
                // leaves no new accept armed.
                if (ec == asio::error::operation_aborted) return;
                // Out of descriptors and the like: keep serving the others, and pause
                // rather than spin on a failure that repeats at once.
                if (std::uint64_t suppressed = 0; acceptLog.allow(suppressed))
                    logError("acceptFailed", {{"error", ec.message()}, {"suppressed", suppressed}});
                acceptPause.expires_after(std::chrono::milliseconds(100));
                acceptPause.async_wait([this](boost::system::error_code waited) {
                    if (!waited) accept();
                });
                return;
            }
            boost::system::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            // Accepted here, the socket moves to its thread: a pending accept never refers to
            // another thread's context, which may be gone before this one.
            asio::io_context& context = nextContext();
            if (&context != &io) socket = handOver(std::move(socket), context);
            // handOver gives back a closed socket on failure; that one connection is dropped and
            // accepting goes on.
            if (!socket.is_open()) return accept();
            auto session = std::make_shared<WsSession>(std::move(socket), lobby, this->options);
            sessions.push_back(session);
            // Posted so that the session starts on the thread that owns its socket. The captured
            // pointer keeps it alive until then, since the list holds only weak ones.
            asio::post(context, [session] { session->run(); });
            // Sweeping only at multiples of 1024 spreads the cost of walking the list. If 1000 of
            // 1024 entries have expired, 24 stay and the next sweep comes when the list is back at
            // 1024.
            if (sessions.size() % 1024 == 0) {
                sessions.remove_if([](const auto& s) { return s.expired(); });
            }
            accept();
        });
    }

    // Moves an accepted descriptor to another io_context: release detaches it from the old socket,
    // assign registers it with the new one. Until release succeeds, the old socket still closes
    // the descriptor on return.
    static tcp::socket handOver(tcp::socket socket, asio::io_context& context) {
        boost::system::error_code ec;
        auto protocol = socket.local_endpoint(ec).protocol();
        if (ec) return tcp::socket(context);
        auto handle = socket.release(ec);
        if (ec) return tcp::socket(context);
        tcp::socket moved(context);
        moved.assign(protocol, handle, ec);
        // After release no socket owns the handle, so a failed assign has to close it here or the
        // descriptor leaks.
        if (ec) ::close(handle);
        return moved;
    }

    void tick() {
        // A quarter of the heartbeat timeout, held between 20 and 250 ms: 10 s gives 2.5 and is
        // cut to 0.25, while 0.4 s gives 0.1.
        double seconds = std::clamp(options.heartbeatTimeoutSeconds / 4, 0.02, 0.25);
        timer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds)));
        timer.async_wait([this](boost::system::error_code ec) {
            if (ec) return;
            {
                // The inner block ends this object's life right after the lobby's tick, before the
                // timer is armed again.
                WsSession::DeferredFlushes deferred;
                lobby.tick();
            }
            tick();
        });
    }

    asio::io_context& io;
    std::string address;
    std::uint16_t port;
    RoomsOptions options;
    std::unique_ptr<RedisDirectory> directory;  // before the lobby, which uses it
    Lobby lobby;
    tcp::acceptor acceptor;
    asio::steady_timer acceptPause;
    LogThrottle acceptLog{std::chrono::seconds(1)};
    asio::steady_timer timer;
    std::list<std::weak_ptr<WsSession>> sessions;
    std::vector<std::unique_ptr<Worker>> workers;  // none: connections share this thread
    std::size_t nextWorker = 0;
    bool stopped = false;
};

RoomsServer::RoomsServer(asio::io_context& io, std::string address, std::uint16_t port,
                         RoomsOptions options)
    : impl_(std::make_unique<Impl>(io, std::move(address), port, options)) {}

RoomsServer::~RoomsServer() {
    stop();
}

std::uint16_t RoomsServer::start() {
    tcp::endpoint endpoint(asio::ip::make_address(impl_->address), impl_->port);
    impl_->acceptor.open(endpoint.protocol());
    // Has to precede bind to take effect; it lets a restarted server take the port while old
    // connections linger in TIME_WAIT.
    impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen(asio::socket_base::max_listen_connections);
    // Read back from the socket, because with port 0 the system picks the number.
    std::uint16_t bound = impl_->acceptor.local_endpoint().port();
    logInfo("listening", {{"service", "rooms"}, {"address", impl_->address}, {"port", bound}});
    if (impl_->directory) {
        std::string host = impl_->address;
        std::uint16_t port = bound;
        // Checked by the command line: host, colon, port.
        if (const std::string& a = impl_->options.advertise; !a.empty()) {
            auto colon = a.rfind(':');
            host = a.substr(0, colon);
            port = static_cast<std::uint16_t>(std::stoi(a.substr(colon + 1)));
        }
        impl_->directory->start(host, port, steadySeconds());
    }
    if (impl_->options.threads > 1)
        for (unsigned i = 0; i < impl_->options.threads; ++i)
            impl_->workers.push_back(std::make_unique<Worker>());
    impl_->accept();
    impl_->tick();
    return bound;
}

void RoomsServer::stop() {
    // A second call does nothing, so the destructor may follow an explicit stop. Call it from
    // outside the worker threads, since it joins them.
    if (!impl_ || impl_->stopped) return;
    impl_->stopped = true;
    boost::system::error_code ignored;
    impl_->acceptor.close(ignored);
    impl_->acceptPause.cancel();
    impl_->timer.cancel();
    if (impl_->directory) impl_->directory->stop();
    // Connections on other threads may still report a loss before their abort runs: the
    // lobby must not call the peers that are going away.
    impl_->lobby.forgetConnections();
    for (auto& weak : impl_->sessions)
        if (auto session = weak.lock()) session->abort();
    impl_->sessions.clear();
    // Aborted connections leave their threads nothing to do.
    for (auto& worker : impl_->workers) worker->work.reset();
    // Every guard is released before the first join, so the threads wind down side by side.
    // Joining must come before the clear: destroying a joinable std::thread terminates the
    // process.
    for (auto& worker : impl_->workers) worker->thread.join();
    impl_->workers.clear();
}

}  // namespace ludo::server
