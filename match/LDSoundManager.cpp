#include "match/LDSoundManager.h"

#include "board/LDBoardHooks.h"
#include "services/LDServiceHooks.h"

namespace TARN::LUDO {

namespace {

// The board and the popups below it play their cues through these hooks, installed with
// the file that plays them.
void play(LDSoundEnum cue) {
    LDSoundManager::getInstance()->PlayEffect(cue);
}
[[maybe_unused]] const bool hooksInstalled =
    (LDBoardHooks::PlayEffect = play, LDServiceHooks::PlayEffect = play, true);

}  // namespace

LDSoundManager* LDSoundManager::getInstance() {
    static LDSoundManager instance;
    return &instance;
}

void LDSoundManager::PlayEffect(LDSoundEnum soundEnum) {
    if (Output) Output(soundEnum);
}

}  // namespace TARN::LUDO
