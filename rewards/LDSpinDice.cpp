/*
 * Rolls a prize die that opens after a timed wait, and pays the face it stops on. An endless
 * routine looks at the wait once a second and sets the play button; a roll then starts two more,
 * one flickering through the faces and one ending it after a random time. They meet in isSpin and
 * Ran: the lowered flag ends the flicker, and the last face drawn stays in Ran as the prize for
 * the collect buttons.
 */
#include "rewards/LDSpinDice.h"

#include "board/LDDiceSide.h"
#include "data/LDDataManager.h"
#include "data/LDTimeManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/Wait.h"
#include "match/LDSoundManager.h"
#include "services/LDAdsManager.h"
#include "services/LDPopupNoVideoManager.h"
#include "services/LDServiceHooks.h"

namespace TARN::LUDO {

void LDSpinDice::awake() {
    for (std::size_t k = 0; k < DiceSides.size() && k < Rewards.size(); ++k) {
        // Sides are numbered from 1 while Ran and Rewards count from 0, so face 0 is side 1.
        if (DiceSides[k]) DiceSides[k]->SetSide(static_cast<int>(k) + 1, Rewards[k]);
    }
    startRoutine(ShowTime());
    ShowButtonPlay(true);
}

eng::Button* LDSpinDice::diceButton() const {
    return Dice ? Dice->gameObject()->get<eng::Button>() : nullptr;
}

std::int32_t LDSpinDice::amount() const {
    const auto face = static_cast<std::size_t>(Ran);
    // A face outside the list, as with an empty prize list, is worth 0.
    return face < Rewards.size() ? Rewards[face] : 0;
}

eng::Routine LDSpinDice::ShowTime() {
    for (;;) {
        LDTimeManager* time = LDTimeManager::getInstance();
        time->StartDownTimeDice();
        const bool ready = time->getSecondDailyGiftTimeWaitDice() <= 0;
        // Set before ShowButtonPlay, which copies this state to the die's own button.
        if (BtnPlay) BtnPlay->setInteractable(ready);
        if (TxtTimeHour) {
            TxtTimeHour->setText(
                ready
                    ? LDServiceHooks::Text("KEY_LUDO_ONLINE_TITLE_SPIN_AVAILABLE", "Dice Available")
                    : time->getStringDailyGiftTimeWaitDice());
        }
        if (ready) ShowButtonPlay(true);
        co_await eng::Seconds(1);
    }
}

void LDSpinDice::ShowButtonPlay(bool b) {
    if (!BtnPlay) return;
    BtnPlay->gameObject()->setActive(b);
    // The state is copied only when showing; hiding the play button leaves the die's button as it
    // was.
    if (eng::Button* die = diceButton(); b && die) die->setInteractable(BtnPlay->interactable());
}

void LDSpinDice::Play() {
    // A roll already under way, or one pressed before the wait has ended, starts nothing.
    if (isSpin || !LDTimeManager::getInstance()->saveNewLastRewardDice()) return;
    // Must be raised before spin() starts, because its loop ends at once when the flag is down.
    isSpin = true;
    startRoutine(spin());
    ShowButtonPlay(false);
}

void LDSpinDice::Stop() {
    isSpin = false;
    ShowButtonPlay(true);
}

eng::Routine LDSpinDice::spin() {
    // The timer runs beside the loop and lowers isSpin after three or four seconds. At a face each
    // tenth of a second, about 30 to 40 faces go by.
    startRoutine(stop());
    const auto faces = static_cast<std::int32_t>(Rewards.size());
    while (isSpin) {
        Ran = eng::Random::shared().range(0, faces);
        if (Dice && static_cast<std::size_t>(Ran) < DiceImgs.size())
            Dice->setPicture(DiceImgs[static_cast<std::size_t>(Ran)]);
        for (std::size_t k = 0; k < DiceSides.size(); ++k) {
            if (!DiceSides[k]) continue;
            if (static_cast<std::int32_t>(k) == Ran) {
                DiceSides[k]->Focus();
            } else {
                DiceSides[k]->NoFocus();
            }
        }
        co_await eng::Seconds(0.1);
    }
    // Ran no longer changes after the loop, so this text and the collect buttons work from the
    // same face.
    if (TxtResult) TxtResult->setText("YOU HAVE RECEIVER " + std::to_string(amount()) + " GOLD");
    // The double is offered only if a video is ready at this moment; GetX2Click asks again when
    // pressed.
    if (GetX2) GetX2->gameObject()->setActive(LDAdsManager::CheckRewardVideo());
    if (PopupResult) PopupResult->Open();
}

eng::Routine LDSpinDice::stop() {
    co_await eng::Seconds(eng::Random::shared().range(3, 5));
    Stop();
}

void LDSpinDice::GetClick() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    LDDataManager::setPlayerChip(LDDataManager::getPlayerChip() + amount());
    if (PopupResult) PopupResult->Close();
}

void LDSpinDice::GetX2Click() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    if (LDAdsManager::CheckRewardVideo()) {
        LDAdsManager::ShowRewardVideoX2(amount());
    } else {
        // The video went away while the result was shown: the single prize is kept.
        LDDataManager::setPlayerChip(LDDataManager::getPlayerChip() + amount());
    }
    if (PopupResult) PopupResult->Close();
}

}  // namespace TARN::LUDO
