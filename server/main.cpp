// ludo-server: the realtime rooms (WebSocket) and the cloud backend (HTTP) in one process.
#include <CLI/CLI.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>

#include <csignal>
#include <memory>
#include <thread>

#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "server/backend/BackendCommandLine.h"
#include "server/backend/BackendService.h"
#include "server/rooms/RoomsCommandLine.h"
#include "server/rooms/RoomsServer.h"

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
    CLI11_PARSE(app, argc, argv);
    if (backendOptions.granting()) return backendOptions.grant(options.dataDir);
    if (backendOptions.reporting()) return backendOptions.report(options.dataDir);
    options.rooms.usersFile = options.dataDir + "/rooms-users.txt";

    boost::asio::io_context io{1};
    RoomsServer rooms(io, options.address, options.port, options.rooms);
    rooms.start();

    // The backend's storage work runs on a thread of its own, so a slow commit never
    // delays the rooms' traffic.
    boost::asio::io_context backendIo{1};
    std::unique_ptr<BackendService> backend;
    try {
        backend =
            std::make_unique<BackendService>(backendIo, options.dataDir, backendOptions.settings);
        backend->start(options.address, options.backendPort);
    } catch (const std::exception& error) {
        logError("backend_start_failed", {{"what", error.what()}});
        return 1;
    }
    auto backendWork = boost::asio::make_work_guard(backendIo);
    std::thread backendThread([&] { backendIo.run(); });

    boost::asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&](const boost::system::error_code& error, int signal) {
        if (error) return;
        logInfo("shutdown", {{"signal", signal}});
        rooms.stop();
        boost::asio::post(backendIo, [&] {
            backend->stop();
            backendIo.stop();
        });
        io.stop();
    });

    logInfo("started", {{"address", options.address}});
    io.run();
    backendThread.join();
    backend.reset();
    logInfo("stopped");
    return 0;
}
