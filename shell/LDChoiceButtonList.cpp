#include "shell/LDChoiceButtonList.h"

#include "shell/LDChoiceButton.h"
#include "shell/LDListButtonChooseGameController.h"

namespace TARN::LUDO {

void LDChoiceButtonList::Refresh() {
    for (LDChoiceButton* button : Buttons) button->Refresh();
    if (SetupList != nullptr) SetupList->Load();
}

}  // namespace TARN::LUDO
