#pragma once

#include "core/LDEnums.h"
#include "engine/Context.h"

namespace TARN::LUDO {

// The seat a chat picker was opened for.
class LDChatManager {
public:
    static LDChatManager* getInstance();

    static inline eng::PerGame<LDTurnEnum> CurrentTarget{LDTurnEnum::PLAYER_0};
};

}  // namespace TARN::LUDO
