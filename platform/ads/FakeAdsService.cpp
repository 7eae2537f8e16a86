/*
 * Keeps the callback of a shown ad until the test ends that ad, so the test decides when and with
 * what result the game hears back.
 */
#include "platform/ads/FakeAdsService.h"

#include <utility>

namespace ludo::ads {

void FakeAdsService::showInterstitial(InterstitialClosed closed) {
    ++interstitialsShown_;
    pendingInterstitial_ = std::move(closed);
}

void FakeAdsService::showRewardedVideo(VideoFinished finished) {
    ++videosShown_;
    pendingVideo_ = std::move(finished);
}

bool FakeAdsService::finishVideo(bool completed) {
    if (!pendingVideo_) return false;
    // Taken out first: the answer may ask for the next video.
    VideoFinished finished = std::exchange(pendingVideo_, nullptr);
    finished(completed, kNetwork);
    return true;
}

bool FakeAdsService::closeInterstitial() {
    if (!pendingInterstitial_) return false;
    // Emptied before the call, so an interstitial requested from inside the callback stays
    // pending.
    InterstitialClosed closed = std::exchange(pendingInterstitial_, nullptr);
    if (closed) closed(kNetwork);
    return true;
}

}  // namespace ludo::ads
