#include "shell/LDButtonChangeColorController.h"

#include "data/LDDataManager.h"

namespace TARN::LUDO {

bool LDButtonChangeColorController::IsChosen() const {
    return LDDataManager::getPlayerColor() == ColorTableEnum;
}

void LDButtonChangeColorController::Choose() {
    LDDataManager::setPlayerColor(ColorTableEnum);
}

}  // namespace TARN::LUDO
