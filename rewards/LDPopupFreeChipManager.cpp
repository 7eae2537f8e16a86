/*
 * Fills in the text of a video offer and runs the caller's action after the watch button is
 * pressed. The action is stored when the offer is set up, and a click copies it into a routine
 * that closes the popup, waits briefly and then calls it. Showing and closing work through the
 * animator's open flag, which is also what tells whether the popup is open.
 */
#include "rewards/LDPopupFreeChipManager.h"

#include <utility>

#include "data/LDMoneyFormats.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "engine/Wait.h"
#include "services/LDServiceHooks.h"

namespace TARN::LUDO {

namespace {

std::string offerText(const std::string& amountAndUnit) {
    return LDServiceHooks::Text("KEY_LUDO_ONLINE_NOTIFICATION_WATCH_VIDEO",
                                "Watch short video clip for ") +
           amountAndUnit;
}

}  // namespace

void LDPopupFreeChipManager::awake() {
    if (TxtButtonWatch)
        TxtButtonWatch->setText(
            LDServiceHooks::Text("KEY_LUDO_ONLINE_BUTTON_WATCH_VIDEO", "WATCH"));
}

void LDPopupFreeChipManager::Load() {
    if (TxtFreeChip) TxtFreeChip->setText(offerText(LDMoneyFormats::MoneyFormat(1) + " GEM"));
}

void LDPopupFreeChipManager::Load(std::int64_t currency, const std::string& txtunit) {
    // The offer shows twice the amount passed in, as plain digits: 250 with "GOLD" reads "500
    // GOLD".
    if (TxtFreeChip) TxtFreeChip->setText(offerText(std::to_string(2 * currency) + " " + txtunit));
}

void LDPopupFreeChipManager::OnClickWatchVideo(std::function<void()> callFunction) {
    _callFunction = std::move(callFunction);
    if (!btnWatch) return;
    // Old listeners are removed so that setting up the offer again doesn't run the action twice
    // per click.
    btnWatch->removeAllListeners();
    btnWatch->addListener([this] { _showActionOnClick(); });
}

void LDPopupFreeChipManager::_showActionOnClick() {
    // The routine gets its own copy, so a new offer set during the delay doesn't change the action
    // already chosen.
    startRoutine(_delayShowAds(_callFunction));
}

eng::Routine LDPopupFreeChipManager::_delayShowAds(std::function<void()> callAction) {
    _closeNow();
    co_await eng::Seconds(0.1);
    if (callAction) callAction();
}

void LDPopupFreeChipManager::_closeNow() {
    Close();
}

void LDPopupFreeChipManager::Show() {
    if (!Anim) return;
    Anim->setBool(eng::Animator::kOpen, true);
    // Plays the opening state directly as well as setting the flag that IsOpen reads.
    Anim->play("Open");
}

void LDPopupFreeChipManager::Close() {
    if (Anim) Anim->setBool(eng::Animator::kOpen, false);
}

bool LDPopupFreeChipManager::IsOpen() const {
    return Anim && Anim->getBool(eng::Animator::kOpen);
}

}  // namespace TARN::LUDO
