/*
 * Picks a creative of the requested kind: a random draw decides whether the request gets one, and
 * a running counter decides which.
 */
#include "server/ads/HouseAds.h"

#include <algorithm>

namespace ludo::server {

HouseAds::HouseAds(std::vector<Creative> creatives, double fillRate, unsigned seed)
    : creatives_(std::move(creatives)), fillRate_(std::clamp(fillRate, 0.0, 1.0)), random_(seed) {}

std::vector<HouseAds::Creative> HouseAds::DefaultCreatives() {
    return {
        {"banner-spin", "banner", "ads/banner_spin", "ludo://spin"},
        {"banner-weekly", "banner", "ads/banner_weekly", "ludo://weekly"},
        {"card-aeroplane", "interstitial", "ads/card_aeroplane", "ludo://play/CHINA"},
        {"card-online", "interstitial", "ads/card_online", "ludo://online"},
        {"video-wheel", "rewarded", "ads/video_wheel", "ludo://spin"},
        {"video-dice", "rewarded", "ads/video_dice", "ludo://dice"},
    };
}

bool HouseAds::KnownKind(const std::string& kind) {
    return kind == "banner" || kind == "interstitial" || kind == "rewarded";
}

std::optional<HouseAds::Creative> HouseAds::next(const std::string& kind) {
    std::vector<const Creative*> ofKind;
    for (const Creative& creative : creatives_) {
        if (creative.kind == kind) ofKind.push_back(&creative);
    }
    if (ofKind.empty()) return std::nullopt;
    // The draw lies from 0 up to but not including 1, so a rate of 0 fills nothing and a rate of 1
    // fills each request.
    if (std::uniform_real_distribution<double>(0, 1)(random_) >= fillRate_) return std::nullopt;
    // The counter is shared by the kinds and moves only on filled requests. With two banners, turn
    // 4 gives the first and turn 5 the second.
    return *ofKind[turn_++ % ofKind.size()];
}

}  // namespace ludo::server
