#pragma once

#include <functional>

#include "core/LDEnums.h"

namespace TARN::LUDO {

// Plays the game's sound cues. The audio output is installed by the front end; without one
// (headless runs) a cue is dropped.
class LDSoundManager {
public:
    static LDSoundManager* getInstance();

    void PlayEffect(LDSoundEnum soundEnum);

    // Where cues go; empty plays nothing.
    std::function<void(LDSoundEnum)> Output;
};

}  // namespace TARN::LUDO
