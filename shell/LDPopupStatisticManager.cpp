/*
 * Loads the setup list, if one is set, before the popup opens.
 */
#include "shell/LDPopupStatisticManager.h"

#include "shell/LDListButtonChooseGameController.h"

namespace TARN::LUDO {

void LDPopupStatisticManager::Show() {
    if (ListButton != nullptr) ListButton->Load();
    LDAnimatedPopup::Show();
}

}  // namespace TARN::LUDO
