#include "match/LDSoundManager.h"

namespace TARN::LUDO {

LDSoundManager* LDSoundManager::getInstance() {
    static LDSoundManager instance;
    return &instance;
}

void LDSoundManager::PlayEffect(LDSoundEnum soundEnum) {
    if (Output) Output(soundEnum);
}

}  // namespace TARN::LUDO
