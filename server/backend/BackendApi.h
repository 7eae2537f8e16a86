#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/ads/HouseAds.h"
#include "server/backend/BackendSettings.h"
#include "server/backend/BackendStorage.h"
#include "server/backend/PurchaseReceipts.h"
#include "server/backend/RateLimiter.h"

namespace ludo::server {

// The answer to one request: an HTTP status and a JSON body.
struct ApiResponse {
    int status = 200;
    std::string body;
    // Seconds for the Retry-After header of a 429; 0 for none.
    int retryAfter = 0;
    std::string contentType = "application/json";
};

// The backend's operations, independent of the transport: a request is its path, its JSON
// body and the session ticket from its Authorization header. Every path but the login
// needs a valid ticket, and every operation acts on the ticket's player only.
class BackendApi {
public:
    // Unix time in seconds; injected so tests run expiry and rate limits in virtual time.
    using Now = std::function<double()>;

    BackendApi(BackendStorage& storage, BackendSettings settings, Now now);

    // `peer` is the client's address, which account creation is limited by.
    ApiResponse handle(std::string_view path, std::string_view body, std::string_view ticket,
                       std::string_view peer = {});

    struct Request {
        std::string_view path;
        std::string_view body;
        std::string_view ticket;
        std::string_view peer;
    };
    // Handles requests that arrived together under one commit, which costs the database
    // one write for all of them. Each answer is as handle() would give it; if the commit
    // fails, every answer is a 500, so nothing is acknowledged that is not stored.
    std::vector<ApiResponse> handleBatch(const std::vector<Request>& requests);

    const BackendSettings& settings() const { return settings_; }

private:
    class Call;

    std::optional<SessionRecord> findSession(const std::string& ticketHash);

    BackendStorage& storage_;
    BackendSettings settings_;
    Now now_;
    RateLimiter limiter_;
    RateLimiter newAccounts_;  // by peer address
    PurchaseReceipts receipts_;
    HouseAds houseAds_;
    // Sessions are only ever created by this process and end only by expiry, so a copy of
    // the ones in use spares a database read on every request.
    std::unordered_map<std::string, SessionRecord> sessions_;
};

}  // namespace ludo::server
