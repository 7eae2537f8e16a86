/*
 * Redraws the row's living buttons from the stored choice, then reloads the setup list if the row
 * has one.
 */
#include "shell/LDChoiceButtonList.h"

#include "shell/LDChoiceButton.h"
#include "shell/LDListButtonChooseGameController.h"

namespace TARN::LUDO {

void LDChoiceButtonList::Refresh() {
    for (const auto& button : Buttons)
        if (button != nullptr) button->Refresh();
    if (SetupList != nullptr) SetupList->Load();
}

}  // namespace TARN::LUDO
