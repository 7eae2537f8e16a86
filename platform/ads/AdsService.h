#pragma once

#include <functional>
#include <string>

namespace ludo::ads {

enum class BannerPosition { Top, Bottom };
enum class BannerSize { Smart };

// The advertising service the game shows its banners, interstitials and rewarded videos
// through. Answers come on the main thread; a rewarded video answers exactly once.
class AdsService {
public:
    // The network's name, and whether the person watched the video to its end.
    using InterstitialClosed = std::function<void(const std::string& network)>;
    using VideoFinished = std::function<void(bool completed, const std::string& network)>;

    virtual ~AdsService() = default;

    virtual void initialize() = 0;
    virtual bool isInterstitialAvailable() const = 0;
    virtual bool isRewardedVideoAvailable() const = 0;
    virtual bool isBannerOnScreen() const = 0;
    virtual void showInterstitial(InterstitialClosed closed) = 0;
    virtual void showRewardedVideo(VideoFinished finished) = 0;
    virtual void showBanner(BannerPosition position, BannerSize size) = 0;
    virtual void hideBanner() = 0;
    virtual bool userConsentWasSet() const = 0;
    virtual void setUserConsent(bool accept) = 0;
};

}  // namespace ludo::ads
