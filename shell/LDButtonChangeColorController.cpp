/*
 * Ties one colour to the player's stored colour; Refresh does not call the base version, so only
 * the mark changes.
 */
#include "shell/LDButtonChangeColorController.h"

#include "data/LDDataManager.h"
#include "engine/GameObject.h"

namespace TARN::LUDO {

bool LDButtonChangeColorController::IsChosen() const {
    return LDDataManager::getPlayerColor() == ColorTableEnum;
}

void LDButtonChangeColorController::Refresh() {
    if (Mark != nullptr) Mark->setActive(IsChosen());
}

void LDButtonChangeColorController::Choose() {
    LDDataManager::setPlayerColor(ColorTableEnum);
}

}  // namespace TARN::LUDO
