#pragma once

#include <optional>
#include <string>

#include "platform/ads/AdsService.h"

namespace ludo::ads {

// Advertising for tests: availability is set by hand, a shown video waits until the test
// finishes it, and every request is counted.
class FakeAdsService final : public AdsService {
public:
    static constexpr const char* kNetwork = "fake";

    void setInterstitialAvailable(bool available) { interstitialAvailable_ = available; }
    void setRewardedVideoAvailable(bool available) { videoAvailable_ = available; }
    // Answers the video on show; false when none is.
    bool finishVideo(bool completed);
    bool videoOnShow() const { return static_cast<bool>(pendingVideo_); }
    // Closes the interstitial on show; false when none is.
    bool closeInterstitial();

    int initializeCount() const { return initializeCount_; }
    int interstitialsShown() const { return interstitialsShown_; }
    int videosShown() const { return videosShown_; }
    std::optional<BannerPosition> bannerPosition() const { return banner_; }
    std::optional<bool> consent() const { return consent_; }

    void initialize() override { ++initializeCount_; }
    bool isInterstitialAvailable() const override { return interstitialAvailable_; }
    bool isRewardedVideoAvailable() const override { return videoAvailable_; }
    bool isBannerOnScreen() const override { return banner_.has_value(); }
    void showInterstitial(InterstitialClosed closed) override;
    void showRewardedVideo(VideoFinished finished) override;
    void showBanner(BannerPosition position, BannerSize) override { banner_ = position; }
    void hideBanner() override { banner_.reset(); }
    bool userConsentWasSet() const override { return consent_.has_value(); }
    void setUserConsent(bool accept) override { consent_ = accept; }

private:
    InterstitialClosed pendingInterstitial_;
    VideoFinished pendingVideo_;
    std::optional<BannerPosition> banner_;
    std::optional<bool> consent_;
    bool interstitialAvailable_ = true;
    bool videoAvailable_ = true;
    int initializeCount_ = 0;
    int interstitialsShown_ = 0;
    int videosShown_ = 0;
};

}  // namespace ludo::ads
