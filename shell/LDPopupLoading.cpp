/*
 * Shows the loading overlay and, if IsCheckConnect is set and there is no connection, starts a
 * timer that turns the attempt into offline play. The handle wait_ refers to that timer: Show
 * stops an old one before it may start another, while OnJoinedRoom and Close stop it before it can
 * fire.
 */
#include "shell/LDPopupLoading.h"

#include "data/LDBetteryManager.h"
#include "engine/GameObject.h"
#include "engine/Wait.h"
#include "shell/LDButtonChooseGameController.h"
#include "shell/LDOnlinePlay.h"

namespace TARN::LUDO {

void LDPopupLoading::Show() {
    LDAnimatedPopup::Show();
    LDBetteryManager::setLoadingShow(true);
    if (Offline != nullptr) Offline->setActive(false);
    stopRoutine(wait_);
    if (IsCheckConnect && !LDOnlinePlay::Get().IsConnected()) wait_ = startRoutine(WaitConnect());
}

eng::Routine LDPopupLoading::WaitConnect() {
    co_await eng::RealSeconds(kConnectWait);
    LDOnlinePlay& online = LDOnlinePlay::Get();
    // Has to come before offline mode is set: LDRoomsOnlinePlay calls KickMe on leaving only while
    // the service is not in offline mode.
    online.ExitGameMPS();
    online.SetMode(LDOnlineMode::OFFLINE);
    online.SetOfflineMode(true);
    if (Offline != nullptr) Offline->setActive(true);
    if (ButtonChooseGameController != nullptr)
        ButtonChooseGameController->setChooseGame(LDBetteryManager::getCurrentTableIndex(),
                                                  LDBetteryManager::getCurrentChessCount());
}

void LDPopupLoading::OnJoinedRoom() {
    stopRoutine(wait_);
}

void LDPopupLoading::Close() {
    stopRoutine(wait_);
    LDAnimatedPopup::Close();
    LDBetteryManager::setLoadingShow(false);
}

}  // namespace TARN::LUDO
