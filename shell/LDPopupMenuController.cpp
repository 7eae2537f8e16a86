/*
 * Sets up the menu screen on arrival and handles its back key. On start it drops a remaining
 * online connection, restores normal speed, clears the loading flag, may open the ranking popup
 * and fills the recent-setup buttons. After that, update reacts to the back key and closes at most
 * one popup per press.
 */
#include "shell/LDPopupMenuController.h"

#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Wait.h"
#include "match/LDListChooseColorManager.h"
#include "match/LDPopupExit.h"
#include "match/LDSoundManager.h"
#include "match/LDSpeedSettingManager.h"
#include "platform/ads/AdsService.h"
#include "services/LDAdsManager.h"
#include "services/LDRankingManager.h"
#include "shell/LDButtonChooseGameController.h"
#include "shell/LDChooseGameManager.h"
#include "shell/LDListButtonChooseGameController.h"
#include "shell/LDOnlinePlay.h"

namespace TARN::LUDO {

void LDPopupMenuController::start() {
    LDOnlinePlay& online = LDOnlinePlay::Get();
    if (online.IsConnected()) online.Disconnect();
    LDSpeedSettingManager::Current = 1;
    runtime().time().setTimeScale(1);
    LDBetteryManager::setLoadingShow(false);
    LDDataManager::setAddTimeRanking();
    CheckRanking();
    startRoutine(ShowBannerLater());
    LDListChooseColorManager::getInstance()->resetListChooseColor();
    LDSoundManager::getInstance()->showMusicBackGround();
    LoadRecentGames();
}

eng::Routine LDPopupMenuController::ShowBannerLater() {
    // Counted in real time, so the time scale does not change the delay.
    co_await eng::RealSeconds(0.5);
    LDAdsManager::ShowBannerIfAllowed(ludo::ads::BannerPosition::Bottom);
}

void LDPopupMenuController::update() {
    if (!runtime().input().keyDown(eng::Input::Key::Back)) return;
    // With a popup open, the press is spent on closing it; the exit prompt comes up on a later
    // press, once CloseTopPopup finds none.
    if (CloseTopPopup() || PopupExit == nullptr) return;
    PopupExit->Load(ExitNotifyEnum::MENU);
    PopupExit->Show();
}

bool LDPopupMenuController::CloseTopPopup() {
    for (auto it = Popups.rbegin(); it != Popups.rend(); ++it) {
        eng::Animator* popup = it->get();
        // The open flag alone is not enough: a popup whose animator is inactive or disabled is
        // passed over even if its flag is still set.
        if (popup != nullptr && popup->isActiveAndEnabled() &&
            popup->getBool(eng::Animator::kOpen)) {
            LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
            popup->setBool(eng::Animator::kOpen, false);
            return true;
        }
    }
    return false;
}

void LDPopupMenuController::LoadRecentGames() {
    LDChooseGameManager* recent = LDChooseGameManager::getInstance();
    recent->Reload();
    const LDRuleEnum rule = LDBetteryManager::getCurrentRule();
    // Setups the current rule set does not offer are dropped before the buttons are filled, so no
    // gap appears: with three buttons and three stored setups, of which the second is not offered,
    // the buttons show the first, the third and then a disabled one.
    std::vector<std::pair<int, int>> setups;
    for (const auto& [table, chess] : recent->ListGame->getListGame())
        if (LDListButtonChooseGameController::Offers(rule, false, table, chess))
            setups.emplace_back(table, chess);
    for (std::size_t i = 0; i < RecentButtons.size(); ++i) {
        if (i >= setups.size()) {
            RecentButtons[i]->Disable();
            continue;
        }
        RecentButtons[i]->Enable();
        RecentButtons[i]->setChooseGame(setups[i].first, setups[i].second);
    }
}

void LDPopupMenuController::CheckRanking() {
    if (PopupRankingManager != nullptr &&
        LDRankingManager::getInstance()->ShouldShowInMenu(LDBetteryManager::getIsWin()))
        PopupRankingManager->Show();
}

}  // namespace TARN::LUDO
