#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Context.h"
#include "services/LDAdsEvent.h"

namespace ludo::ads {
class AdsService;
enum class BannerPosition;
}  // namespace ludo::ads

namespace TARN::LUDO {

// The one way from the game to the advertising service. Callers decide when to show what,
// and ask for availability and the remove-ads flag themselves (or use the *IfAllowed
// forms, which do).
class LDAdsManager {
public:
    static inline eng::PerGame<LDAdsEvent> ShowAdsCompleteEvent;
    static inline eng::PerGame<LDAdsEvent> ShowAdsFailEvent;
    static inline eng::PerGame<LDAdsEvent> ShowAdsCompleteX2Event;
    static inline eng::PerGame<LDAdsEvent> ShowAdsFailX2Event;
    static inline eng::PerGame<LDAdsEvent> ShowAdsCompleteSpinEvent;
    static inline eng::PerGame<LDAdsEvent> ShowAdsFailSpinEvent;
    static inline eng::PerGame<LDAdsEvent> ShowAdsCompleteDailyRewardX2Event;
    static inline eng::PerGame<LDAdsEvent> ShowAdsFailDailyRewardX2Event;
    static inline eng::PerGame<std::int64_t> Reward{0};
    static inline eng::PerGame<bool> IsCurrency{false};
    // Where a tapped advertisement's link into the game ("ludo://spin", ...) goes: the
    // screen on show installs it; without one a link is dropped.
    static inline eng::PerGame<std::function<void(const std::string& link)>> LinkFollower;

    // The service everything goes to, installed at start-up (not owned). Without one no
    // ad is available and every show does nothing.
    static void Install(ludo::ads::AdsService* service);
    static ludo::ads::AdsService* Service();
    // Forgets the service, the handlers and the last double-reward request (tests).
    static void Reset();

    static void InitAds();
    static void HideAds();
    static void ShowBanner();
    static void SwitchBanner();
    static bool CheckInterstitial();
    static bool CheckRewardVideo();
    static bool CheckBanner();
    static void ShowInterstitial();
    static void ShowRewardVideo();
    static void ShowRewardVideoX2(std::int64_t reward);
    static void ShowRewardVideoX2DailyReward(std::int64_t reward, bool isCurrency);
    static void ShowRewardVideoSpin();
    static bool WasUserConsentSet();
    static void SetUserConsent(bool accept);

    // The placements: nothing once ads are removed, an interstitial only when loaded.
    static void ShowBannerIfAllowed(ludo::ads::BannerPosition position);
    static void ShowInterstitialIfAllowed();

    // Amounts of exactly 1, 5 or 10 are gems, everything else gold chips.
    static bool IsGemReward(std::int64_t amount);
    static void PayReward(std::int64_t amount);

    static void CompleteMethod(bool completed, const std::string& advertiser);
    static void CompleteMethodX2(bool completed, const std::string& advertiser);
    static void CompleteMethodX2DailyReward(bool completed, const std::string& advertiser);
    static void CompleteMethodSpin(bool completed, const std::string& advertiser);
    static void InterstitialClosed(const std::string& advertiser);
    // The advertising service's link opener.
    static void FollowLink(const std::string& link);
};

}  // namespace TARN::LUDO
