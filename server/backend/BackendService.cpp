/*
 * Builds the backend from its settings and runs the operator's two commands. The constructor opens
 * the storage, completes the settings, then layers the API on the storage and the HTTP server on
 * the API, with the promo service attached as the GET handler when it is configured. start(),
 * stop() and drain() pass through to the HTTP server. The commands skip all that: they open the
 * storage directly, turn exceptions into log lines and return an exit code.
 */
#include "server/backend/BackendService.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "server/ServerLog.h"
#include "server/backend/BackendApi.h"
#include "server/backend/BackendHttpServer.h"
#include "server/backend/PostgresStorage.h"
#include "server/backend/PurchaseReceipts.h"
#include "server/backend/SqliteStorage.h"
#include "server/promo/PromoService.h"

namespace ludo::server {

namespace {

bool isPostgres(const std::string& storage) {
    return storage.rfind("postgres://", 0) == 0 || storage.rfind("postgresql://", 0) == 0;
}

// Keeps the fraction of the second; grantItems() cuts it off for the storage.
double unixSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

BackendService::BackendService(boost::asio::io_context& io, const std::string& dataDir,
                               BackendSettings settings) {
    // The settings are moved into the API further down, so everything the constructor needs from
    // them is read before that.
    schemaVersion_ = isPostgres(settings.storage) ? PostgresStorage::schemaVersion()
                                                  : SqliteStorage::schemaVersion();
    storage_ = openStorage(dataDir, settings.storage);
    // With PostgreSQL openStorage() creates no folder, so it is made here before the key is
    // requested from it. The key must be in the settings before they move to the API.
    if (settings.receiptKey.empty()) {
        std::filesystem::create_directories(dataDir);
        settings.receiptKey = PurchaseReceipts::loadOrCreateKey(dataDir);
    }
    BackendHttpServer::GetHandler get;
    if (!settings.promoFile.empty()) {
        promo_ =
            std::make_unique<PromoService>(PromoCatalog::load(settings.promoFile), unixSeconds);
        // Captures a plain pointer, as promo_ keeps ownership. Returning nothing tells the HTTP
        // server that the target is not served here.
        get = [promo = promo_.get()](std::string_view target) -> std::optional<ApiResponse> {
            if (!PromoService::Serves(target)) return std::nullopt;
            PromoAnswer answer = promo->handle(target);
            return ApiResponse{answer.status, std::move(answer.body), 0,
                               std::move(answer.contentType)};
        };
    }
    // The API keeps using the storage and the HTTP server keeps using the API, which fixes the
    // order of construction. Members are destroyed in reverse, so the server goes first.
    api_ = std::make_unique<BackendApi>(*storage_, std::move(settings), unixSeconds);
    http_ = std::make_unique<BackendHttpServer>(io, *api_, std::move(get));
}

// Defined here, where the classes that the header only declares are complete, as unique_ptr needs
// to delete them.
BackendService::~BackendService() = default;

std::uint16_t BackendService::start(const std::string& address, std::uint16_t port) {
    auto bound = http_->start(address, port);
    if (promo_) {
        const std::string& base = api_->settings().promoPublicUrl;
        promo_->setPublicBase(
            !base.empty() ? base : "http://" + address + ":" + std::to_string(bound) + "/");
    }
    logInfo("listening", {{"service", "backend"},
                          {"address", address},
                          {"port", bound},
                          {"storage", isPostgres(api_->settings().storage) ? "postgres" : "sqlite"},
                          {"schemaVersion", schemaVersion_}});
    return bound;
}

void BackendService::stop() {
    http_->stop();
}

void BackendService::drain(double limit, std::function<void()> done) {
    http_->drain(limit, std::move(done));
}

// Shared by openStorage() and printReport(), so the existence check looks at the same file that
// would be opened.
std::string BackendService::databasePath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "backend.sqlite3").string();
}

// Any setting that is neither empty nor a PostgreSQL address is refused, so a mistyped one does
// not silently open a local database.
std::unique_ptr<BackendStorage> BackendService::openStorage(const std::string& dataDir,
                                                            const std::string& storage) {
    if (isPostgres(storage)) return std::make_unique<PostgresStorage>(storage);
    if (!storage.empty()) throw StorageError("--storage must be empty or a postgres:// address");
    std::filesystem::create_directories(dataDir);
    return std::make_unique<SqliteStorage>(databasePath(dataDir));
}

// Returns 0 when the items were granted, 2 for bad arguments, and 1 for an unknown player or a
// failure.
int BackendService::grantItems(const std::string& dataDir, const std::string& storageSetting,
                               const std::string& playerId, const std::string& itemId, int count) {
    try {
        // Checked before the storage is opened, so a bad command leaves no new folder or database
        // behind.
        if (itemId.empty() || count < 1) {
            logError("grant_refused", {{"reason", "an item and a positive count are needed"}});
            return 2;
        }
        auto storage = openStorage(dataDir, storageSetting);
        auto granted =
            storage->grantItems(playerId, itemId, count, static_cast<std::int64_t>(unixSeconds()));
        // An empty optional is how the storage reports an unknown player.
        if (!granted) {
            logError("grant_refused", {{"reason", "no such player"}, {"playerId", playerId}});
            return 1;
        }
        nlohmann::ordered_json instances = nlohmann::ordered_json::array();
        for (const auto& item : *granted) instances.push_back(item.instanceId);
        logInfo("granted",
                {{"playerId", playerId}, {"itemId", itemId}, {"instanceIds", instances}});
        return 0;
    } catch (const std::exception& error) {
        logError("grant_failed", {{"what", error.what()}});
        return 1;
    }
}

// Writes the table to standard output. The heading is printed even when there are no tallies, so
// an empty report is still distinct from a failed one, which returns 1.
int BackendService::printReport(const std::string& dataDir, const std::string& storageSetting) {
    try {
        // A report reads what is there: it never creates an empty database.
        if (!isPostgres(storageSetting) && !std::filesystem::exists(databasePath(dataDir))) {
            logError("report_failed", {{"what", "no database in the data folder"}});
            return 1;
        }
        auto storage = openStorage(dataDir, storageSetting);
        std::printf("day\tcount\tsum\tevent\tparameter\n");
        for (const auto& tally : storage->analyticsReport()) {
            // The casts match %lld on platforms where std::int64_t is long.
            std::printf("%s\t%lld\t%lld\t%s\t%s\n", tally.day.c_str(),
                        static_cast<long long>(tally.count), static_cast<long long>(tally.sum),
                        tally.event.c_str(), tally.parameter.c_str());
        }
        return 0;
    } catch (const std::exception& error) {
        logError("report_failed", {{"what", error.what()}});
        return 1;
    }
}

}  // namespace ludo::server
