/*
 * Opens the bet popup after setting the current bet back to the first configured one.
 */
#include "shell/LDPopupPlayGameController.h"

#include <string>

#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "shell/LDChoiceButtonList.h"

namespace TARN::LUDO {

void LDPopupPlayGameController::Show() {
    // The configured list must not be empty and its first entry must begin with a number, since
    // std::stoll throws otherwise.
    LDBetteryManager::setCurrentBettery(std::stoll(LDConfig::GAMEPLAY::KEY_LIST_BET.front()));
    if (BetList != nullptr) BetList->Refresh();
    LDAnimatedPopup::Show();
}

}  // namespace TARN::LUDO
