/*
 * Polls the gift timer once a second and sets the popup to match: open with only the confirm
 * button usable when the gift is ready, or a countdown with the close button usable when it isn't.
 * Confirming claims the gift from the time manager before any chips are added. The polling goes on
 * while the popup is closed, which is how it opens by itself.
 */
#include "rewards/LDPopupDailyRewardManager.h"

#include "data/LDDataManager.h"
#include "data/LDMoneyFormats.h"
#include "data/LDTimeManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Wait.h"

namespace TARN::LUDO {

void LDPopupDailyRewardManager::awake() {
    ActiveLight(false);
    startRoutine(ShowTime());
}

void LDPopupDailyRewardManager::ActiveLight(bool b) {
    for (eng::GameObject* shownWhenReady : {AnimLight, AnimLight2, Coin}) {
        if (shownWhenReady) shownWhenReady->setActive(b);
    }
    // The countdown is the opposite of the lights and coin, so the two are never switched on
    // together here.
    if (TxtHour) TxtHour->gameObject()->setActive(!b);
}

eng::Routine LDPopupDailyRewardManager::ShowTime() {
    for (;;) {
        LDTimeManager* time = LDTimeManager::getInstance();
        time->StartDownTimeSpin();
        const bool ready = time->getSecondDailyGiftTimeWaitSpin() <= 0;
        if (ready) Show();
        if (BtnConfirm) BtnConfirm->setInteractable(ready);
        if (BtnClose) BtnClose->setInteractable(!ready);
        ActiveLight(ready);
        if (TxtHour) TxtHour->setText(time->getStringDailyGiftTimeWaitSpin());
        co_await eng::Seconds(1);
    }
}

void LDPopupDailyRewardManager::Show() {
    if (Anim) Anim->setBool(eng::Animator::kOpen, true);
    if (TxtChipReward)
        TxtChipReward->setText("Get " + LDMoneyFormats::MoneyFormat(kGift) + " GOLD every day");
}

void LDPopupDailyRewardManager::Confirm() {
    // Only a gift whose wait is over is paid, however often the button is pressed.
    if (!LDTimeManager::getInstance()->saveNewLastRewardSpin()) return;
    LDDataManager::setPlayerChip(LDDataManager::getPlayerChip() + kGift);
    // Blocks the button straight away instead of waiting for the next pass of the timer loop,
    // which also enables the close button.
    if (BtnConfirm) BtnConfirm->setInteractable(false);
}

// While a gift is ready, the next pass of the loop opens the popup again.
void LDPopupDailyRewardManager::Close() {
    if (Anim) Anim->setBool(eng::Animator::kOpen, false);
}

bool LDPopupDailyRewardManager::IsOpen() const {
    return Anim && Anim->getBool(eng::Animator::kOpen);
}

}  // namespace TARN::LUDO
