// The button manager's part for the rewards, the rewarded videos and the remove-ads
// purchase.
#include <string>
#include <string_view>

#include "core/EnumNames.h"
#include "data/LDBetteryManager.h"

#include "data/LDDataManager.h"
#include "match/LDInfoUserController.h"
#include "match/LDSoundManager.h"
#include "platform/ads/AdsService.h"
#include "rewards/LDPopupDailyRewardManager.h"
#include "rewards/LDPopupFreeChipManager.h"
#include "rewards/LDPopupWeeklyBonus.h"
#include "services/LDAdsManager.h"
#include "services/LDIAPManager.h"
#include "services/LDPopupNoVideoManager.h"
#include "services/LDPopupShopManager.h"
#include "services/LDServiceHooks.h"
#include "shell/LDButtonManager.h"
#include "shell/LDOnlinePlay.h"
#include "shell/LDPopupMenuController.h"

namespace TARN::LUDO {

namespace {

// Builds the number-and-unit part of a reward text: 50 with gems false gives "50 GOLD", with gems
// true "50 GEM".
std::string amount(std::int64_t value, bool gems) {
    return std::to_string(value) + (gems ? " GEM" : " GOLD");
}

}  // namespace

// The amount is appended with nothing in between, so the leading text has to end in its own space:
// "You receive " and "1 GEM" make "You receive 1 GEM".
std::string LDButtonManager::VideoCompleteText(const std::string& amountAndUnit) {
    return LDServiceHooks::Text("KEY_LUDO_ONLINE_NOTIFICATION_WATCH_VIDEO_COMPLETE",
                                "You receive ") +
           amountAndUnit;
}

std::string LDButtonManager::VideoNotCompleteText() {
    return LDServiceHooks::Text("KEY_LUDO_ONLINE_NOTIFICATION_WATCH_VIDEO_NOT_COMPLETE",
                                "Video not complete");
}

// Each handler captures this manager, so each ticket is kept beside the event that issued it.
// onDisable walks those pairs to detach them, and no event can call a manager that has been
// disabled.
void LDButtonManager::onEnable() {
    auto listen = [this](LDAdsEvent& event, auto handler) {
        videoTickets_.emplace_back(&event, event.Attach(handler));
    };
    listen(LDAdsManager::ShowAdsCompleteEvent, [this] { showText(VideoCompleteText("1 GEM")); });
    // The text has to name the doubled sum, so Reward is multiplied here: a Reward of 50 reads
    // "100 GOLD".
    listen(LDAdsManager::ShowAdsCompleteX2Event,
           [this] { showText(VideoCompleteText(amount(2 * LDAdsManager::Reward, false))); });
    // Order matters here. The weekly popup is first marked as doubled, then its claim button is
    // pressed in code so that the claim runs with the mark set. showText comes last, so the
    // profile it reloads is read after the claim.
    listen(LDAdsManager::ShowAdsCompleteDailyRewardX2Event, [this] {
        if (PopupMenuController != nullptr && PopupMenuController->PopupDailyRewardManager) {
            LDPopupWeeklyBonus* weekly = PopupMenuController->PopupDailyRewardManager;
            weekly->IsX2Reward(true);
            weekly->OnClickDailyRewardWeeklyInButton();
        }
        // Unlike the plain X2 video, which always names gold, this one takes its unit from
        // IsCurrency: true reads GEM, false GOLD.
        showText(VideoCompleteText(amount(2 * LDAdsManager::Reward, LDAdsManager::IsCurrency)));
    });
    // The three kinds of failure share one handler, so a failed video of either other kind also
    // clears the weekly popup's doubled mark.
    for (LDAdsEvent* failed :
         {&LDAdsManager::ShowAdsFailEvent.get(), &LDAdsManager::ShowAdsFailX2Event.get(),
          &LDAdsManager::ShowAdsFailDailyRewardX2Event.get()})
        listen(*failed, [this] { onVideoFailed(); });
    // Only the menu has the features the advertisements link to.
    if (PopupMenuController != nullptr)
        LDAdsManager::LinkFollower = [this](const std::string& link) { OpenAdLink(link); };
}

// Undoes onEnable. The list is cleared after detaching, so enabling again starts from an empty one
// and no ticket is detached twice.
void LDButtonManager::onDisable() {
    for (auto [event, ticket] : videoTickets_) event->Detach(ticket);
    videoTickets_.clear();
    // The same condition as in onEnable: a manager without a menu never set the follower, so it
    // must not clear one that a menu's manager installed.
    if (PopupMenuController != nullptr) LDAdsManager::LinkFollower = nullptr;
}

// The fixed links must match exactly, while a play link carries a rule name after its prefix. A
// link that fits none of them does nothing.
void LDButtonManager::OpenAdLink(const std::string& link) {
    constexpr std::string_view kPlay = "ludo://play/";
    if (link == "ludo://spin") {
        ShowPopupSpin();
    } else if (link == "ludo://dice") {
        ShowPopupSpinDice();
    } else if (link == "ludo://weekly") {
        ShowPopupDailyReward();
    } else if (link == "ludo://online") {
        // When online play is not available the link is dropped without a message.
        if (LDOnlinePlay::Get().IsAvailable()) ShowPopupRuleOnline();
    } else if (link.starts_with(kPlay)) {
        if (auto rule = ParseEnum<LDRuleEnum>(std::string_view(link).substr(kPlay.size()))) {
            // Mode and rule are stored before the popup opens, so that it opens on the linked
            // offline game and not on the previous choice.
            LDBetteryManager::setModeOnline(false);
            LDBetteryManager::setCurrentRule(*rule);
            ShowPopupStatistic();
        }
    }
}

// Takes the doubled mark off the weekly popup, so that a later ordinary claim does not run with a
// mark left from this attempt.
void LDButtonManager::onVideoFailed() {
    if (PopupMenuController != nullptr && PopupMenuController->PopupDailyRewardManager)
        PopupMenuController->PopupDailyRewardManager->IsX2Reward(false);
    showText(VideoNotCompleteText());
}

// Reloads the profile display before showing the message. On a board there is no menu controller,
// so only the reload happens there and the text is not shown.
void LDButtonManager::showText(const std::string& text) {
    if (InfoUserController != nullptr) InfoUserController->Load();
    if (PopupMenuController != nullptr && PopupMenuController->PopupNoVideoManager)
        PopupMenuController->PopupNoVideoManager->Show(text);
}

// Shows the video only if one is ready, otherwise the no-video popup with its own default text.
// The outcome does not come back here; it arrives through the events attached in onEnable.
void LDButtonManager::ShowVideoReward() {
    if (LDAdsManager::CheckRewardVideo()) {
        LDAdsManager::ShowRewardVideo();
    } else if (PopupMenuController != nullptr && PopupMenuController->PopupNoVideoManager) {
        PopupMenuController->PopupNoVideoManager->Show();
    }
}

// The doubled video needs the weekly popup for its amount and unit, so a missing weekly popup ends
// in the no-video popup just as a missing video does.
void LDButtonManager::ShowVideoX2RewardDayOfWeek() {
    LDPopupWeeklyBonus* weekly =
        PopupMenuController != nullptr ? PopupMenuController->PopupDailyRewardManager : nullptr;
    if (weekly != nullptr && LDAdsManager::CheckRewardVideo()) {
        LDAdsManager::ShowRewardVideoX2DailyReward(weekly->Currency(), weekly->IsCurrencyUnit());
    } else if (PopupMenuController != nullptr && PopupMenuController->PopupNoVideoManager) {
        PopupMenuController->PopupNoVideoManager->Show();
    }
}

// The offer is filled and given its watch action before it is shown, so it never appears with the
// content of its previous use.
void LDButtonManager::ShowPopupFreeChip() {
    click();
    if (PopupMenuController == nullptr || !PopupMenuController->PopupFreeChipManager) return;
    LDPopupFreeChipManager* offer = PopupMenuController->PopupFreeChipManager;
    offer->Load();
    offer->OnClickWatchVideo([this] { ShowVideoReward(); });
    offer->Show();
}

// Reuses the free-chip popup for the weekly reward: the same object is loaded with the weekly
// amount and unit and given the X2 video as its action. It therefore needs both popups and opens
// nothing if either is missing.
void LDButtonManager::ShowPopupX2Reward() {
    click();
    if (PopupMenuController == nullptr || !PopupMenuController->PopupFreeChipManager ||
        !PopupMenuController->PopupDailyRewardManager)
        return;
    LDPopupFreeChipManager* offer = PopupMenuController->PopupFreeChipManager;
    const LDPopupWeeklyBonus* weekly = PopupMenuController->PopupDailyRewardManager;
    offer->Load(weekly->addGem, weekly->CurrencyUnit());
    offer->OnClickWatchVideo([this] { ShowVideoX2RewardDayOfWeek(); });
    offer->Show();
}

void LDButtonManager::ClosePopupFreeChip() {
    click();
    if (PopupMenuController != nullptr && PopupMenuController->PopupFreeChipManager)
        PopupMenuController->PopupFreeChipManager->Close();
}

// The X2 offer is shown in the free-chip popup, so closing that one closes both kinds of offer.
void LDButtonManager::ClosePopupX2Reward() {
    ClosePopupFreeChip();
}

void LDButtonManager::ClosePopupNoVideo() {
    if (PopupMenuController != nullptr && PopupMenuController->PopupNoVideoManager)
        PopupMenuController->PopupNoVideoManager->Close();
}

// The advertisements are hidden before the wheel opens, and ClosePopupSpin asks for the bottom
// banner again. The two belong together: another way of closing the wheel would leave the banner
// hidden.
void LDButtonManager::ShowPopupSpin() {
    click();
    LDAdsManager::HideAds();
    if (PopupMenuController != nullptr && PopupMenuController->PopupSpin)
        PopupMenuController->PopupSpin->Show();
}

void LDButtonManager::ClosePopupSpin() {
    click();
    LDAdsManager::ShowBannerIfAllowed(ludo::ads::BannerPosition::Bottom);
    if (PopupMenuController != nullptr && PopupMenuController->PopupSpin)
        PopupMenuController->PopupSpin->Close();
}

void LDButtonManager::ShowPopupSpinDice() {
    click();
    if (PopupMenuController != nullptr && PopupMenuController->PopupSpinDice)
        PopupMenuController->PopupSpinDice->Show();
}

void LDButtonManager::ClosePopupSpinDice() {
    click();
    if (PopupMenuController != nullptr && PopupMenuController->PopupSpinDice)
        PopupMenuController->PopupSpinDice->Close();
}

void LDButtonManager::ShowPopupDailyReward() {
    click();
    if (PopupMenuController != nullptr && PopupMenuController->PopupDailyRewardManager)
        PopupMenuController->PopupDailyRewardManager->Show();
}

void LDButtonManager::ClosePopupDailyReward() {
    click();
    if (PopupMenuController != nullptr && PopupMenuController->PopupDailyRewardManager)
        PopupMenuController->PopupDailyRewardManager->Close();
}

// Only reloads the profile display; it neither claims the reward nor closes the popup.
void LDButtonManager::ConfirmPopupDailyReward() {
    if (InfoUserController != nullptr) InfoUserController->Load();
}

void LDButtonManager::ShowPopupDailyGift() {
    click();
    if (PopupMenuController != nullptr && PopupMenuController->PopupDailyGift)
        PopupMenuController->PopupDailyGift->Show();
}

void LDButtonManager::ShowPopupShop() {
    click();
    if (PopupMenuController != nullptr && PopupMenuController->PopupShop)
        PopupMenuController->PopupShop->Show();
}

// Does nothing when the shop is absent or already closed, so callers need not check first.
void LDButtonManager::ClosePopupShop() {
    LDPopupShopManager* shop =
        PopupMenuController != nullptr ? PopupMenuController->PopupShop : nullptr;
    if (shop != nullptr && shop->IsOpen()) shop->Close();
}

// The purchase manager may not exist, in which case the press has no effect beyond click(). The
// restore button follows the same rule.
void LDButtonManager::OnPressButtonRemoveAds() {
    click();
    if (LDIAPManager* iap = LDIAPManager::Instance()) iap->OnClickButtonRemove();
}

void LDButtonManager::OnPressButtonRestoreAds() {
    click();
    if (LDIAPManager* iap = LDIAPManager::Instance()) iap->OnClickButtonRestore();
}

// This popup belongs to the purchase manager and not to the menu controller, so it is closed
// through the former.
void LDButtonManager::ClosePopupResultShop() {
    if (LDIAPManager* iap = LDIAPManager::Instance()) iap->ClosePopupShop();
}

}  // namespace TARN::LUDO
