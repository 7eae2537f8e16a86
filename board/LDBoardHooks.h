#pragma once

#include <vector>

#include "core/LDEnums.h"

namespace TARN::LUDO {

// The turn order and the sound effects live in the match layer above the board; the match
// layer installs these with the files that own them (LDTurnManager.cpp, LDSoundManager.cpp),
// so every program that can observe them has them. Unset, the board sees an empty turn
// order and plays nothing. Passing the turn is the match controller's (LDBoardMatch).
struct LDBoardHooks {
    static inline std::vector<LDTurnEnum> (*ListPlayer)() = nullptr;
    static inline void (*PlayEffect)(LDSoundEnum cue) = nullptr;

    static std::vector<LDTurnEnum> TurnOrder() {
        return ListPlayer != nullptr ? ListPlayer() : std::vector<LDTurnEnum>{};
    }
    static void Play(LDSoundEnum cue) {
        if (PlayEffect != nullptr) PlayEffect(cue);
    }
};

}  // namespace TARN::LUDO
