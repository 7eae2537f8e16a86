/*
 * Flips the stored colour-symbols setting on a tap; IsOn reads the same setting, so no copy is
 * kept here.
 */
#include "match/LDButtonColorSymbols.h"

#include "data/LDDataManager.h"
#include "match/LDSoundManager.h"

namespace TARN::LUDO {

bool LDButtonColorSymbols::IsOn() const {
    return LDDataManager::getColorSymbols();
}

void LDButtonColorSymbols::OnClick() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    LDDataManager::setColorSymbols(!LDDataManager::getColorSymbols());
}

}  // namespace TARN::LUDO
