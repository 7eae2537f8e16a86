#pragma once

#include <cstdint>

#include "core/LDEnums.h"
#include "engine/JsonRecord.h"

namespace TARN::LUDO {

// A token of a stored match, read back from the token's record text. Only the members a
// resume needs; the others of the text are ignored.
class ChessSaveInfo {
public:
    std::int32_t HouseIndex = 0;
    LDTurnEnum ColorEnum = LDTurnEnum::PLAYER_0;
    LDChessStateEnum StateEnum = LDChessStateEnum::WAIT;
    std::int32_t Index = 0;
    std::int32_t CountWalk = 0;
};

ENG_JSON_RECORD(ChessSaveInfo, HouseIndex, ColorEnum, StateEnum, Index, CountWalk)

}  // namespace TARN::LUDO
