/*
 * Serves banners, interstitials and rewarded videos from creatives the backend supplies, holding
 * at most one loaded creative per slot. initialize fills the slots ahead of time; showing a
 * full-screen ad uses up its creative and at once asks for the next, while a banner's creative
 * stays loaded for reuse. Backend answers and link taps can arrive after the service is gone, so
 * their callbacks check alive_ before touching it. HouseAdCard runs the full-screen ads and
 * reports how they ended.
 */
#include "platform/ads/HouseAdsService.h"

#include <utility>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "platform/ads/HouseAdCard.h"
#include "platform/backend/BackendClient.h"

namespace ludo::ads {

namespace {

// Indexed by Slot, so the order here must match the slot values.
constexpr const char* kKinds[] = {"banner", "interstitial", "rewarded"};
constexpr std::string_view kConsentKey = "ads.userConsent";

}  // namespace

HouseAdsService::HouseAdsService(backend::BackendClient& backend) : backend_(backend) {}

HouseAdsService::~HouseAdsService() {
    hideBanner();
}

void HouseAdsService::fetch(Slot slot) {
    // Allows one request at a time per slot, and none while a creative is waiting. After a failed
    // request both flags are clear, so the next call tries again.
    if (fetching_[slot] || loaded_[slot]) return;
    fetching_[slot] = true;
    std::weak_ptr<bool> alive = alive_;
    backend_.nextAd(kKinds[slot], [this, alive, slot](const auto& result) {
        // Must come before any member is touched, since the service may have been destroyed while
        // the request was under way.
        if (!alive.lock()) return;
        fetching_[slot] = false;
        if (result.ok()) loaded_[slot] = result.value();
        // The banner may have been asked for before its creative arrived; this places it now.
        if (slot == kBanner) placeBanner();
    });
}

void HouseAdsService::initialize() {
    for (Slot slot : {kBanner, kInterstitial, kRewarded}) fetch(slot);
}

void HouseAdsService::showInterstitial(InterstitialClosed closed) {
    // The slot has to be emptied before fetch, which does nothing while a creative is loaded.
    auto creative = std::exchange(loaded_[kInterstitial], std::nullopt);
    fetch(kInterstitial);
    if (!creative) return;
    HouseAdCard::Show(
        HouseAdCard::Kind::Interstitial, creative->picture,
        [closed](bool) {
            if (closed) closed(kNetwork);
        },
        follower(creative->link));
}

void HouseAdsService::showRewardedVideo(VideoFinished finished) {
    auto creative = std::exchange(loaded_[kRewarded], std::nullopt);
    fetch(kRewarded);
    if (!creative) {
        // Asked without a loaded video: still one answer, not watched.
        if (finished) finished(false, kNetwork);
        return;
    }
    HouseAdCard::Show(HouseAdCard::Kind::Rewarded, creative->picture, [finished](bool watched) {
        if (finished) finished(watched, kNetwork);
    });
}

bool HouseAdsService::isBannerOnScreen() const {
    return static_cast<bool>(banner_);
}

void HouseAdsService::showBanner(BannerPosition position, BannerSize) {
    bannerWanted_ = position;
    fetch(kBanner);
    placeBanner();
}

void HouseAdsService::placeBanner() {
    eng::Runtime* rt = eng::Runtime::tryCurrent();
    // Reached both from showBanner and from the backend's answer, so whichever comes last finds
    // the wish and the creative present and places the banner.
    if (!bannerWanted_ || !loaded_[kBanner] || !rt) return;
    if (!banner_) {
        eng::GameObject* banner = rt->createObject("HouseBanner");
        banner->transform().setSize({720, 112});
        banner->add<eng::Image>()->setPicture(loaded_[kBanner]->picture);
        banner->add<eng::Button>()->addListener(follower(loaded_[kBanner]->link));
        banner_ = eng::Handle<eng::GameObject>(banner);
    }
    // Half the banner's height of 112 is 56, so a centre at 584 spans 528 to 640 at the top edge,
    // and -584 mirrors it at the bottom. An existing banner is just moved.
    const double y = *bannerWanted_ == BannerPosition::Top ? 640 - 56 : -640 + 56;
    banner_->transform().setLocalPosition({0, y, 0});
}

std::function<void()> HouseAdsService::follower(const std::string& link) const {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive, link] {
        if (alive.lock() && openLink_) openLink_(link);
    };
}

void HouseAdsService::hideBanner() {
    // Dropping the wish keeps a creative that arrives later from putting the banner back.
    bannerWanted_.reset();
    if (banner_) banner_->destroy();
    banner_ = {};
}

bool HouseAdsService::userConsentWasSet() const {
    // Tests for the key and not its value, so a refusal stored as 0 also counts as an answer.
    return eng::SettingsStore::current().hasKey(kConsentKey);
}

void HouseAdsService::setUserConsent(bool accept) {
    eng::SettingsStore& store = eng::SettingsStore::current();
    store.setInt(kConsentKey, accept ? 1 : 0);
    store.save();
}

}  // namespace ludo::ads
