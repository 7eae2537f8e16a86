#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace ludo::server {

// Our own advertising: a small list of creatives, each a picture the game draws and a link
// into a feature of the game or to another title, handed out at a fill rate.
class HouseAds {
public:
    struct Creative {
        std::string id;
        // "banner", "interstitial" or "rewarded".
        std::string kind;
        std::string picture;
        std::string link;
    };

    // fillRate in [0, 1]: the share of requests that get a creative.
    HouseAds(std::vector<Creative> creatives, double fillRate,
             unsigned seed = std::random_device{}());

    static std::vector<Creative> DefaultCreatives();
    static bool KnownKind(const std::string& kind);

    // A creative of the kind, in turn, or nothing when this request is not filled.
    std::optional<Creative> next(const std::string& kind);

private:
    std::vector<Creative> creatives_;
    double fillRate_;
    std::mt19937 random_;
    std::size_t turn_ = 0;
};

}  // namespace ludo::server
