#pragma once

#include <vector>

#include "core/LDEnums.h"

namespace TARN::LUDO {

class LDChessboradIndex;

// One seat's home lane.
struct LDListIndex {
    // Cells of the board that holds this lane; they live and die with it.
    std::vector<LDChessboradIndex*> List;
    LDTurnEnum TurnEnum = LDTurnEnum::PLAYER_0;
};

}  // namespace TARN::LUDO
