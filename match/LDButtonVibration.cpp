/*
 * Reports the stored vibration setting and, on a tap, plays the click and leaves the switching to
 * LDVibrationManager.
 */
#include "match/LDButtonVibration.h"

#include "data/LDDataManager.h"
#include "match/LDSoundManager.h"
#include "match/LDVibrationManager.h"

namespace TARN::LUDO {

bool LDButtonVibration::IsOn() const {
    return LDDataManager::getVibration();
}

void LDButtonVibration::OnClick() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    LDVibrationManager::SwicthCurrentVibration();
}

}  // namespace TARN::LUDO
