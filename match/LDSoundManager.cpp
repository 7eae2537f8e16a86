#include "match/LDSoundManager.h"

#include "board/LDBoardHooks.h"

namespace TARN::LUDO {

namespace {

// The board plays its cues through this hook, installed with the file that plays them.
[[maybe_unused]] const bool hookInstalled = (
    LDBoardHooks::PlayEffect =
        [](LDSoundEnum cue) { LDSoundManager::getInstance()->PlayEffect(cue); },
    true);

}  // namespace

LDSoundManager* LDSoundManager::getInstance() {
    static LDSoundManager instance;
    return &instance;
}

void LDSoundManager::PlayEffect(LDSoundEnum soundEnum) {
    if (Output) Output(soundEnum);
}

}  // namespace TARN::LUDO
