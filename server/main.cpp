// ludo-server: the realtime rooms (WebSocket) and the cloud backend (HTTP) in one process.
#include <CLI/CLI.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/system/system_error.hpp>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string_view>
#include <thread>

#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "server/backend/BackendCommandLine.h"
#include "server/backend/BackendService.h"
#include "server/rooms/RoomsCommandLine.h"
#include "server/rooms/RoomsServer.h"

namespace {

// Exit statuses (docs/backend.md): 1 the backend could not start, 2 a refused command
// line, 3 a port or address that cannot be listened on.
constexpr int kExitStartFailed = 1;
constexpr int kExitCommandLine = 2;
constexpr int kExitCannotListen = 3;

// Logs the failure and hands back the exit status for main to return. The port logged is the
// requested one, so a failure with --port 0 shows 0.
int cannotListen(std::string_view service, const std::string& address, std::uint16_t port,
                 const boost::system::system_error& error) {
    ludo::server::logError("listenFailed", {{"service", service},
                                            {"address", address},
                                            {"port", port},
                                            {"error", error.code().message()}});
    return kExitCannotListen;
}

}  // namespace

// Checks the command line first, and the one-shot grant and report commands return before a server
// exists. Then the rooms start, then the backend; this thread runs io while a second one runs
// backendIo until a signal ends both.
int main(int argc, char** argv) {
    using namespace ludo::server;
    ServerOptions options;
    CLI::App app{"ludo-server: realtime rooms and cloud backend"};
    app.add_option("--address", options.address, "address to bind")->capture_default_str();
    app.add_option("--port", options.port, "rooms WebSocket port (0: any free port)")
        ->capture_default_str();
    app.add_option("--backend-port", options.backendPort, "backend HTTP port (0: any free port)")
        ->capture_default_str();
    app.add_option("--data-dir", options.dataDir, "folder of the backend database")
        ->capture_default_str();
    BackendCommandLine backendOptions;
    backendOptions.add(app);
    addRoomsOptions(app, options.rooms);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError, and exit prints its text and returns 0.
        // The library's various nonzero codes are folded into the one documented status.
        return app.exit(e) == 0 ? 0 : kExitCommandLine;
    }
    boost::system::error_code badAddress;
    // Called only for its error code; the parsed address is dropped. A host name such as localhost
    // is refused here, before anything is opened.
    boost::asio::ip::make_address(options.address, badAddress);
    if (badAddress) {
        std::fprintf(stderr, "ludo-server: --address %s is not an IP address\n",
                     options.address.c_str());
        return kExitCommandLine;
    }
    if (backendOptions.granting()) return backendOptions.grant(options.dataDir);
    if (backendOptions.reporting()) return backendOptions.report(options.dataDir);
    // Set after the parse so that it follows --data-dir: a folder of data gives
    // data/rooms-users.txt.
    options.rooms.usersFile = options.dataDir + "/rooms-users.txt";

    boost::asio::io_context io{1};
    RoomsServer rooms(io, options.address, options.port, options.rooms);
    try {
        rooms.start();
    } catch (const boost::system::system_error& error) {
        return cannotListen("rooms", options.address, options.port, error);
    }

    // The backend's storage work runs on a thread of its own, so a slow commit never
    // delays the rooms' traffic.
    boost::asio::io_context backendIo{1};
    std::unique_ptr<BackendService> backend;
    try {
        backend =
            std::make_unique<BackendService>(backendIo, options.dataDir, backendOptions.settings);
        backend->start(options.address, options.backendPort);
    } catch (const boost::system::system_error& error) {
        // This handler must precede the std::exception one, which is its base class; otherwise a
        // port in use would end with status 1 instead of 3.
        return cannotListen("backend", options.address, options.backendPort, error);
    } catch (const std::exception& error) {
        logError("backend_start_failed", {{"what", error.what()}});
        return kExitStartFailed;
    }
    // Keeps run from returning whenever the backend has nothing pending; the explicit stop during
    // shutdown ends it.
    auto backendWork = boost::asio::make_work_guard(backendIo);
    // Started only after the early returns above, because destroying a thread that was not joined
    // terminates the process.
    std::thread backendThread([&] { backendIo.run(); });

    boost::asio::signal_set signals(io, SIGINT, SIGTERM);
    // The wait is good for one signal, so a later one does not begin a second drain.
    signals.async_wait([&](const boost::system::error_code& error, int signal) {
        if (error) return;
        logInfo("shutdown", {{"signal", signal}});
        rooms.stop();
        // Requests under way are answered, for a short while, before the process ends.
        boost::asio::post(backendIo, [&] {
            constexpr double kDrainSeconds = 3;
            // The order matters: stopping backendIo abandons handlers still queued, so it comes
            // last. It also lets the backend thread finish, which the join in main waits for.
            backend->drain(kDrainSeconds, [&] {
                backend->stop();
                backendIo.stop();
            });
        });
        // Releases the main thread at once; the drain goes on in the backend thread.
        io.stop();
    });

    logInfo("started", {{"address", options.address}});
    io.run();
    backendThread.join();
    // Only after the join, since the drain callbacks use backend by reference, and while
    // backendIo, which the service was built on, still exists.
    backend.reset();
    logInfo("stopped");
    return 0;
}
