/*
 * Passes a vibration request on only when the stored switch is on and an output is installed, and
 * flips that switch.
 */
#include "match/LDVibrationManager.h"

#include "data/LDDataManager.h"

namespace TARN::LUDO {

void LDVibrationManager::Vibrate(int milliseconds) {
    if (LDDataManager::getVibration() && Output) Output(milliseconds);
}

void LDVibrationManager::SwicthCurrentVibration() {
    LDDataManager::setVibration(!LDDataManager::getVibration());
}

}  // namespace TARN::LUDO
