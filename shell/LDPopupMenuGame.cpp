/*
 * Toggles the match result from the menu inside a board, going by the result popup's own isShow
 * flag, and does nothing while the controller or its result popup is not set.
 */
#include "shell/LDPopupMenuGame.h"

#include "match/LDPopupGameController.h"
#include "match/LDPopupResultManager.h"

namespace TARN::LUDO {

void LDPopupMenuGame::ShowPopupResult() {
    if (PopupGameController == nullptr || PopupGameController->PopupResultManager == nullptr)
        return;
    if (PopupGameController->PopupResultManager->isShow)
        PopupGameController->ClosePopupResult();
    else
        PopupGameController->ShowPopupResult();
}

}  // namespace TARN::LUDO
