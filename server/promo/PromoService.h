#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/promo/PromoCatalog.h"

namespace ludo::server {

// The answer to one GET of the service.
struct PromoAnswer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

// The maker's cross-promotion web service: GET <base>/dmob/AppInfo hands the game a token,
// GET <base>/dmob/PromoteList with that token lists the other titles, and the pictures the
// service holds itself are served under <base>/dmob/pictures/. Every AppInfo and
// PromoteList request must carry all of its values and the MD5 sign over them; one that is
// unsigned, badly signed, or whose token this service did not issue to that device (or
// issued too long ago) is answered with an error.
class PromoService {
public:
    // Unix seconds; injected so tests run token expiry in virtual time.
    using Now = std::function<double()>;
    // Tokens kept at most; the oldest give way first.
    static constexpr std::size_t kMaxTokens = 100000;

    PromoService(PromoCatalog catalog, Now now);

    // The scheme, host and port the pictures' links start with, ending in "/".
    void setPublicBase(std::string base) { publicBase_ = std::move(base); }
    // Whether the service answers this path (it starts with /dmob/).
    static bool Serves(std::string_view target);
    PromoAnswer handle(std::string_view target);

    // Percent-decoding of one query value; nothing for a broken escape.
    static std::optional<std::string> Decode(std::string_view text);
    // The sign a request's values must carry: upper-case hex MD5 of the game name, the
    // developer name, the platform, the game version, the device and the token.
    static std::string ExpectedSign(const std::map<std::string, std::string>& values);

private:
    PromoAnswer appInfo(const std::map<std::string, std::string>& values);
    PromoAnswer promoteList(const std::map<std::string, std::string>& values);
    PromoAnswer picture(std::string_view file) const;
    std::optional<PromoAnswer> refusal(const std::map<std::string, std::string>& values) const;
    std::string issueToken(const std::string& device);
    bool holdsToken(const std::string& token, const std::string& device);

    PromoCatalog catalog_;
    Now now_;
    std::string publicBase_;
    struct Issued {
        std::string device;
        double expiresAt;
    };
    std::unordered_map<std::string, Issued> tokens_;
    // In issue order, so expiry and the bound prune from the front.
    std::deque<std::string> issueOrder_;
};

}  // namespace ludo::server
