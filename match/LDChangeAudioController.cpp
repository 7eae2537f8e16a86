/*
 * Switches the sound effects on a tap, placing the click on whichever side of the switch has
 * effects on: before turning off, after turning on.
 */
#include "match/LDChangeAudioController.h"

#include "data/LDDataManager.h"
#include "match/LDSoundManager.h"

namespace TARN::LUDO {

bool LDChangeAudioController::IsOn() const {
    return LDDataManager::getAudio();
}

void LDChangeAudioController::OnClick() {
    LDSoundManager* sound = LDSoundManager::getInstance();
    if (IsOn()) {
        sound->PlayEffect(LDSoundEnum::BUTTON);
        sound->SwitchCurrentAudio();
    } else {
        sound->SwitchCurrentAudio();
        sound->PlayEffect(LDSoundEnum::BUTTON);
    }
}

}  // namespace TARN::LUDO
