#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ludo::server {

// Settings and limits of the cloud backend. The defaults suit one game title on loopback;
// ludo-server exposes the ones an operator changes on its command line.
struct BackendSettings {
    // Where the records live: empty for the SQLite file in the data folder, or a
    // postgres:// (postgresql://) address that several backend processes may share.
    std::string storage;

    // A login naming another title is refused.
    std::string titleId = "LUDO";
    // How long a session ticket stays valid after login.
    std::int64_t ticketLifetimeSeconds = 24 * 60 * 60;

    // Per-player token bucket: sustained requests per second and the burst on top.
    double requestsPerSecond = 20;
    double requestBurst = 40;
    // Accounts one peer address may create: a steady rate, and as many at once.
    double newAccountsPerAddressPerMinute = 10;

    std::size_t maxBodyBytes = 64 * 1024;
    std::size_t maxDeviceIdBytes = 128;
    std::size_t maxKeyBytes = 128;
    std::size_t maxValueBytes = 16 * 1024;
    // Per player and per kind of data (user data, publisher data).
    std::size_t maxKeysPerPlayer = 100;
    std::size_t maxKeysPerUpdate = 20;
    std::size_t maxStatisticNameBytes = 64;
    std::size_t maxStatisticsPerPlayer = 50;
    std::size_t maxLeaderboardCount = 100;
    std::size_t maxFriends = 200;
    std::size_t maxDisplayNameBytes = 64;
    std::size_t maxAvatarUrlBytes = 1024;
    std::size_t maxTradeInstances = 20;
    std::size_t maxTradeAllowedPlayers = 20;
    std::size_t maxAnalyticsEventsPerRequest = 100;
    std::size_t maxAnalyticsNameBytes = 64;

    // Products the store stand-in sells, and the key that signs their receipts (empty:
    // the one kept in the data folder).
    std::vector<std::string> purchaseProducts = {"RemoveAds"};
    std::string receiptKey;
    // Share of advertising requests answered with one of our house creatives.
    double adsFillRate = 1.0;

    // The cross-promotion service's settings file (docs/promo.md); empty: no such service.
    std::string promoFile;
    // The scheme, host and port its picture links start with, ending in "/"; empty: the
    // listening address and port.
    std::string promoPublicUrl;

    // A connection that sends nothing for this long is closed.
    int idleTimeoutSeconds = 30;
};

}  // namespace ludo::server
