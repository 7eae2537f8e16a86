/*
 * Reports the stored music setting and, on a tap, plays the click and has LDSoundManager switch
 * the music.
 */
#include "match/LDChangeMusicController.h"

#include "data/LDDataManager.h"
#include "match/LDSoundManager.h"

namespace TARN::LUDO {

bool LDChangeMusicController::IsOn() const {
    return LDDataManager::getMusic();
}

void LDChangeMusicController::OnClick() {
    LDSoundManager* sound = LDSoundManager::getInstance();
    sound->PlayEffect(LDSoundEnum::BUTTON);
    sound->SwitchCurrentMusic();
}

}  // namespace TARN::LUDO
