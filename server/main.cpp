// ludo-server: the realtime rooms (WebSocket) and the cloud backend (HTTP) in one process.
#include <CLI/CLI.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <csignal>
#include <memory>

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

    std::unique_ptr<BackendService> backend;
    try {
        backend = std::make_unique<BackendService>(io, options.dataDir, backendOptions.settings);
        backend->start(options.address, options.backendPort);
    } catch (const std::exception& error) {
        logError("backend_start_failed", {{"what", error.what()}});
        return 1;
    }

    boost::asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&](const boost::system::error_code& error, int signal) {
        if (error) return;
        logInfo("shutdown", {{"signal", signal}});
        rooms.stop();
        backend->stop();
        io.stop();
    });

    logInfo("started", {{"address", options.address}});
    io.run();
    logInfo("stopped");
    return 0;
}
