#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/backend/BackendSettings.h"

namespace boost::asio {
class io_context;
}

namespace ludo::server {

class BackendApi;
class BackendHttpServer;
class BackendStorage;
class PromoService;

// The cloud backend of ludo-server: the database in the data folder, the operations and
// their HTTP listener.
class BackendService {
public:
    BackendService(boost::asio::io_context& io, const std::string& dataDir,
                   BackendSettings settings);
    ~BackendService();

    // Binds, logs {"event":"listening","service":"backend","port":...} and returns the port.
    std::uint16_t start(const std::string& address, std::uint16_t port);
    void stop();
    // Stops accepting and answers the requests under way (for at most `limit` seconds),
    // then calls `done`.
    void drain(double limit, std::function<void()> done);

    // The database file inside a data folder.
    static std::string databasePath(const std::string& dataDir);
    // The storage a setting names (BackendSettings::storage), opened and migrated.
    static std::unique_ptr<BackendStorage> openStorage(const std::string& dataDir,
                                                       const std::string& storage);

    // The operator's command: grants count instances of an item to a player and prints
    // them as one JSON line. Returns the process exit code.
    static int grantItems(const std::string& dataDir, const std::string& storage,
                          const std::string& playerId, const std::string& itemId, int count);
    // Prints one line per day and event: the day, the count, the sum of the values, the
    // event and its parameter, tab-separated. 1 when the database cannot be read.
    static int printReport(const std::string& dataDir, const std::string& storage);

private:
    int schemaVersion_ = 0;
    std::unique_ptr<BackendStorage> storage_;
    std::unique_ptr<PromoService> promo_;
    std::unique_ptr<BackendApi> api_;
    std::unique_ptr<BackendHttpServer> http_;
};

}  // namespace ludo::server
