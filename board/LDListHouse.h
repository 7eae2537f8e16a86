#pragma once

#include <vector>

#include "core/LDEnums.h"

namespace TARN::LUDO {

class LDChessHouseIndex;

// One seat's house.
struct LDListHouse {
    std::vector<LDChessHouseIndex*> List;
    LDTurnEnum TurnEnum = LDTurnEnum::PLAYER_0;
};

}  // namespace TARN::LUDO
