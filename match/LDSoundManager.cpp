#include "match/LDSoundManager.h"

#include "board/LDBoardHooks.h"
#include "engine/Context.h"

namespace TARN::LUDO {

namespace {

// The board plays its cues through this hook, installed with the file that plays them.
[[maybe_unused]] const bool hookInstalled = (
    LDBoardHooks::PlayEffect =
        [](LDSoundEnum cue) { LDSoundManager::getInstance()->PlayEffect(cue); },
    true);

}  // namespace

LDSoundManager* LDSoundManager::getInstance() {
    return &eng::Context::current().get<LDSoundManager>();
}

void LDSoundManager::PlayEffect(LDSoundEnum soundEnum) {
    if (Output) Output(soundEnum);
}

}  // namespace TARN::LUDO
