/*
 * Writes the reward of one gem into the label once, when the object awakes.
 */
#include "rewards/LDFreeChipUIManager.h"

#include "data/LDMoneyFormats.h"
#include "engine/Text.h"

namespace TARN::LUDO {

void LDFreeChipUIManager::awake() {
    if (TxtDes) TxtDes->setText("Get " + LDMoneyFormats::MoneyFormat(1) + " GEM");
}

}  // namespace TARN::LUDO
