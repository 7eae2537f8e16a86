/*
 * Passes the game's advertising calls to one installed service and pays out rewards when it
 * answers. A reward show hands the service a static callback that carries only the outcome and a
 * string, so the amount and its kind wait in Reward and IsCurrency until then. The callback writes
 * gems or chips through LDDataManager where a payment is due, then raises the matching event, so
 * handlers already see the new balance. Without an installed service the checks answer false and
 * the shows are skipped.
 */
#include "services/LDAdsManager.h"

#include "data/LDDataManager.h"
#include "platform/ads/AdsService.h"

namespace TARN::LUDO {

namespace {

eng::PerGame<ludo::ads::AdsService*> service{nullptr};

}  // namespace

void LDAdsManager::Install(ludo::ads::AdsService* adsService) {
    service = adsService;
}

ludo::ads::AdsService* LDAdsManager::Service() {
    return service;
}

void LDAdsManager::Reset() {
    service = nullptr;
    // Clearing drops the handlers but keeps each event's ticket counter, so a ticket from before
    // the reset can't detach a handler attached after it.
    for (LDAdsEvent* event :
         {&ShowAdsCompleteEvent.get(), &ShowAdsFailEvent.get(), &ShowAdsCompleteX2Event.get(),
          &ShowAdsFailX2Event.get(), &ShowAdsCompleteSpinEvent.get(), &ShowAdsFailSpinEvent.get(),
          &ShowAdsCompleteDailyRewardX2Event.get(), &ShowAdsFailDailyRewardX2Event.get()}) {
        event->Clear();
    }
    Reward = 0;
    IsCurrency = false;
    LinkFollower = nullptr;
}

void LDAdsManager::InitAds() {
    if (service) service->initialize();
}

void LDAdsManager::HideAds() {
    if (service) service->hideBanner();
}

void LDAdsManager::ShowBanner() {
    if (service)
        service->showBanner(ludo::ads::BannerPosition::Bottom, ludo::ads::BannerSize::Smart);
}

void LDAdsManager::SwitchBanner() {
    if (service) service->showBanner(ludo::ads::BannerPosition::Top, ludo::ads::BannerSize::Smart);
}

bool LDAdsManager::CheckInterstitial() {
    return service && service->isInterstitialAvailable();
}

bool LDAdsManager::CheckRewardVideo() {
    return service && service->isRewardedVideoAvailable();
}

bool LDAdsManager::CheckBanner() {
    return service && service->isBannerOnScreen();
}

void LDAdsManager::ShowInterstitial() {
    if (service) service->showInterstitial(&InterstitialClosed);
}

void LDAdsManager::ShowRewardVideo() {
    if (service) service->showRewardedVideo(&CompleteMethod);
}

void LDAdsManager::ShowRewardVideoX2(std::int64_t reward) {
    // Stored before the show because CompleteMethodX2 reads it when the video ends; a later
    // double-reward request overwrites it.
    Reward = reward;
    if (service) service->showRewardedVideo(&CompleteMethodX2);
}

void LDAdsManager::ShowRewardVideoX2DailyReward(std::int64_t reward, bool isCurrency) {
    Reward = reward;
    IsCurrency = isCurrency;
    if (service) service->showRewardedVideo(&CompleteMethodX2DailyReward);
}

void LDAdsManager::ShowRewardVideoSpin() {
    if (service) service->showRewardedVideo(&CompleteMethodSpin);
}

bool LDAdsManager::WasUserConsentSet() {
    return service && service->userConsentWasSet();
}

void LDAdsManager::SetUserConsent(bool accept) {
    if (service) service->setUserConsent(accept);
}

void LDAdsManager::ShowBannerIfAllowed(ludo::ads::BannerPosition position) {
    if (LDDataManager::getRemoveAds()) return;
    // Top goes to SwitchBanner, any other position to the bottom banner.
    position == ludo::ads::BannerPosition::Top ? SwitchBanner() : ShowBanner();
}

void LDAdsManager::ShowInterstitialIfAllowed() {
    if (!LDDataManager::getRemoveAds() && CheckInterstitial()) ShowInterstitial();
}

bool LDAdsManager::IsGemReward(std::int64_t amount) {
    return amount == 1 || amount == 5 || amount == 10;
}

void LDAdsManager::PayReward(std::int64_t amount) {
    // The amount alone picks the currency: 5 pays five gems, 6 pays six chips.
    if (IsGemReward(amount)) {
        LDDataManager::setPlayerGem(LDDataManager::getPlayerGem() + amount);
    } else {
        LDDataManager::setPlayerChip(LDDataManager::getPlayerChip() + amount);
    }
}

void LDAdsManager::CompleteMethod(bool completed, const std::string&) {
    if (completed) {
        LDDataManager::setPlayerGem(LDDataManager::getPlayerGem() + 1);
        ShowAdsCompleteEvent->Raise();
    } else {
        ShowAdsFailEvent->Raise();
    }
}

void LDAdsManager::CompleteMethodX2(bool completed, const std::string&) {
    // A video cut short still pays the single reward.
    const std::int64_t reward = Reward;
    const std::int64_t amount = completed ? 2 * reward : reward;
    // The single reward decides the currency, not the doubled amount: 10 watched to the end pays
    // 20 gems, though 20 by itself would count as chips. 500 pays 1000 chips, or 500 when cut
    // short.
    if (IsGemReward(reward)) {
        LDDataManager::setPlayerGem(LDDataManager::getPlayerGem() + amount);
    } else {
        LDDataManager::setPlayerChip(LDDataManager::getPlayerChip() + amount);
    }
    (completed ? ShowAdsCompleteX2Event.get() : ShowAdsFailX2Event.get()).Raise();
}

void LDAdsManager::CompleteMethodX2DailyReward(bool completed, const std::string&) {
    // Unlike CompleteMethodX2, a video cut short pays nothing here and only raises the fail event.
    if (!completed) {
        ShowAdsFailDailyRewardX2Event->Raise();
        return;
    }
    // The caller's flag picks the currency, so an amount of 5 can be chips here: with the flag
    // false it pays 10 chips.
    if (IsCurrency) {
        LDDataManager::setPlayerGem(LDDataManager::getPlayerGem() + 2 * Reward);
    } else {
        LDDataManager::setPlayerChip(LDDataManager::getPlayerChip() + 2 * Reward);
    }
    ShowAdsCompleteDailyRewardX2Event->Raise();
}

// Pays nothing itself; the spin is left to the event's handlers.
void LDAdsManager::CompleteMethodSpin(bool completed, const std::string&) {
    (completed ? ShowAdsCompleteSpinEvent.get() : ShowAdsFailSpinEvent.get()).Raise();
}

void LDAdsManager::InterstitialClosed(const std::string&) {}

void LDAdsManager::FollowLink(const std::string& link) {
    // An empty std::function throws when called, hence the test.
    if (*LinkFollower) (*LinkFollower)(link);
}

}  // namespace TARN::LUDO
