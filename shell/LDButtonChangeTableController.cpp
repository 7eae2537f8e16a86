/*
 * Works with the table index throughout, for comparing and storing; the label alone adds two, so
 * index 2 reads "4".
 */
#include "shell/LDButtonChangeTableController.h"

#include <string>

#include "data/LDBetteryManager.h"
#include "engine/Text.h"

namespace TARN::LUDO {

void LDButtonChangeTableController::Refresh() {
    if (Label != nullptr) Label->setText(std::to_string(TableIndex + 2));
    LDChoiceButton::Refresh();
}

bool LDButtonChangeTableController::IsChosen() const {
    return LDBetteryManager::getCurrentTableIndex() == TableIndex;
}

void LDButtonChangeTableController::Choose() {
    LDBetteryManager::setCurrentTableIndex(TableIndex);
}

}  // namespace TARN::LUDO
