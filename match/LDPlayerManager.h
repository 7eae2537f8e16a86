#pragma once

#include "core/LDEnums.h"

namespace TARN::LUDO {

// One seat's record. The board reads the seat's colours and whether it is the person; the
// rest of the record (name, chips, counters) comes with the match.
class LDPlayerManager {
public:
    LDTurnEnum PlayerColorEnum = LDTurnEnum::PLAYER_0;
    LDColorTableEnum ColorTableEnum = LDColorTableEnum::RED;
    bool isUser = false;
    int AIStyle = 0;
};

}  // namespace TARN::LUDO
