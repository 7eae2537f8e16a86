#pragma once

#include "engine/Behaviour.h"
#include "match/LDPlayerManager.h"

namespace TARN::LUDO {

// One seat of the match. The move rules read whether it is the person and reset its run of
// sixes when an online throw ends the turn; the seat's turn flow comes with the match.
class LDPlayerController : public eng::Behaviour {
public:
    LDPlayerManager PlayerManager;
    bool isUser = false;
    // Sixes thrown in a row in this turn.
    int CountTurn = 0;
    // The dice's pointer shows on the left of this seat's dice spot.
    bool isLeftHandDice = false;
};

}  // namespace TARN::LUDO
