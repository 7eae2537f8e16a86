#pragma once

#include <vector>

#include "core/LDEnums.h"

namespace TARN::LUDO {

class LDChessHouseIndex;

// One seat's house.
struct LDListHouse {
    // Slots of the board that holds this house; they live and die with it.
    std::vector<LDChessHouseIndex*> List;
    LDTurnEnum TurnEnum = LDTurnEnum::PLAYER_0;
};

}  // namespace TARN::LUDO
