/*
 * Opens, fills and closes the popups around a board, forwarding to those that have a class of
 * their own and driving the rest by their animator's open flag. awake finds or creates the popups
 * and links the chat pickers to the surrounding screen. start then fills the pickers, asks for the
 * banner and begins the delayed first-play hint. isEnd changes what the exit button does.
 */
#include "match/LDPopupGameController.h"

#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/Wait.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDPopupChatEmoji.h"
#include "match/LDPopupChatText.h"
#include "match/LDPopupExit.h"
#include "match/LDPopupResultManager.h"
#include "match/LDSoundManager.h"
#include "platform/ads/AdsService.h"
#include "services/LDAdsManager.h"

namespace TARN::LUDO {

namespace {

void setOpen(eng::Animator* anim, bool open) {
    // The null test lets the animator-only popups be opened or closed before awake has set them,
    // with no effect.
    if (anim != nullptr) anim->setBool(eng::Animator::kOpen, open);
}

}  // namespace

// A popup assigned beforehand is kept as it is. For the kick-out message and the how-to-play sheet
// this also skips the setup beside them: the text lookup and the close button's listener.
void LDPopupGameController::awake() {
    // The screen's popups when it lays them out, else bare ones.
    auto popup = [&](const char* name) { return gameObject()->childOrNew(name); };
    if (PopupResultManager == nullptr)
        PopupResultManager = popup("PopupResult")->getOrAdd<LDPopupResultManager>();
    if (PopupExit == nullptr) PopupExit = popup("PopupExit")->getOrAdd<LDPopupExit>();
    if (PopupChatEmoji == nullptr)
        PopupChatEmoji = popup("PopupChatEmoji")->getOrAdd<LDPopupChatEmoji>();
    if (PopupChatText == nullptr)
        PopupChatText = popup("PopupChatText")->getOrAdd<LDPopupChatText>();
    // The pickers send through the screen's controller of the board on show.
    if (auto* screen = gameObject()->getInParent<LDGameController>()) {
        // A picker that already has a controller keeps it. With no screen above this object both
        // may stay null, and a choice then only closes the picker.
        if (PopupChatEmoji->GameController == nullptr) PopupChatEmoji->GameController = screen;
        if (PopupChatText->GameController == nullptr) PopupChatText->GameController = screen;
    }
    if (PopupKickUser == nullptr) {
        eng::GameObject* kick = popup("PopupKickUser");
        PopupKickUser = kick->getOrAdd<eng::Animator>();
        TxtKickUser = kick->childOrNew("TxtDes")->getOrAdd<eng::Text>();
    }
    if (PopupRankingManager == nullptr)
        PopupRankingManager = popup("PopupRanking")->getOrAdd<eng::Animator>();
    if (PopupHowToPlayController == nullptr) {
        eng::GameObject* sheet = popup("PopupHowToPlay");
        PopupHowToPlayController = sheet->getOrAdd<eng::Animator>();
        // The sheet the screen lays out closes by its own button.
        if (eng::GameObject* close = sheet->findChild("Panel/BtnClose"))
            close->getOrAdd<eng::Button>()->addListener([this] { ClosePopupHowToPlay(); });
    }
}

void LDPopupGameController::start() {
    // The hint waits on its own, so the pickers are filled without the half-second delay.
    startRoutine(FirstPlayHint());
    // Each picker is filled once here, because its Load adds buttons without removing old ones.
    LoadPopupChatEmoji();
    LoadPopupChatText();
    LDAdsManager::ShowBannerIfAllowed(ludo::ads::BannerPosition::Top);
}

eng::Routine LDPopupGameController::FirstPlayHint() {
    co_await eng::Seconds(0.5);
    // The flag is read after the wait, so a change made during that half second counts. It is not
    // cleared here.
    if (LDDataManager::getFirstPlayGame()) ShowPopupHowToPlay();
}

void LDPopupGameController::ShowPopupExit() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    const bool online = LDBetteryManager::getModeOnline();
    // Once the match is over there is nothing left to lose, so the confirmation is skipped and the
    // menu is loaded directly. Without a logic controller the press only makes its sound.
    if (isEnd) {
        // Offline the menu opens; online the room is left on the way there.
        if (GameLogicController != nullptr) GameLogicController->LoadMenuScene();
        return;
    }
    // The wording is set before the popup opens, so a question from an earlier use is not shown.
    LoadPopupExit(online ? ExitNotifyEnum::ONLINE : ExitNotifyEnum::OFFLINE);
    PopupExit->Show();
}

void LDPopupGameController::LoadPopupExit(ExitNotifyEnum notifyEnum) {
    PopupExit->Load(notifyEnum);
}

void LDPopupGameController::ClosePopupExit() {
    PopupExit->Close();
}

void LDPopupGameController::OpenPopupKickUser() {
    // The label can be null when the kick-out animator was assigned beforehand; the popup then
    // opens with the text it already has.
    if (TxtKickUser != nullptr) TxtKickUser->setText(kKickUserText);
    setOpen(PopupKickUser, true);
}

void LDPopupGameController::ClosePopupKickUser() {
    // The click sound belongs to the closing button; opening the message is silent.
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    setOpen(PopupKickUser, false);
}

void LDPopupGameController::ShowPopupResult() {
    PopupResultManager->Show();
}

void LDPopupGameController::ClosePopupResult() {
    PopupResultManager->Close();
}

void LDPopupGameController::LoadPopupResult(const std::vector<LDPlayerManager>& playerManagers) {
    // Hands over the seat records only; making the popup visible is left to ShowPopupResult.
    PopupResultManager->Load(playerManagers);
}

void LDPopupGameController::ShowPopupRanking() {
    setOpen(PopupRankingManager, true);
}

void LDPopupGameController::ClosePopupRanking() {
    setOpen(PopupRankingManager, false);
}

void LDPopupGameController::ShowPopupHowToPlay() {
    setOpen(PopupHowToPlayController, true);
}

void LDPopupGameController::ClosePopupHowToPlay() {
    // Reached from the sheet's own close button through the listener added in awake.
    setOpen(PopupHowToPlayController, false);
}

void LDPopupGameController::ShowPopupChatEmoji() {
    PopupChatEmoji->Show();
}

void LDPopupGameController::ClosePopupChatEmoji() {
    // Closing through the picker, rather than its animator, also asks for the top banner again.
    PopupChatEmoji->Close();
}

void LDPopupGameController::ShowPopupChatText() {
    PopupChatText->Show();
}

void LDPopupGameController::ClosePopupChatText() {
    PopupChatText->Close();
}

void LDPopupGameController::LoadPopupChatEmoji() {
    PopupChatEmoji->Load();
}

void LDPopupGameController::LoadPopupChatText() {
    PopupChatText->Load();
}

}  // namespace TARN::LUDO
