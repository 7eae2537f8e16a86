#pragma once

#include <cstdint>
#include <string>

#include "core/LDEnums.h"
#include "engine/JsonRecord.h"

namespace TARN::LUDO {

// A seat of a stored match, read back from the seat's record text. The external avatar and
// the two offline counters are not carried over.
class PlaySaveInfo {
public:
    bool IsLose = false;
    std::int32_t WinIndex = 0;
    std::string PlayerName;
    std::int64_t PlayerChip = 0;
    std::int32_t PlayerAvatarID = 0;
    LDTurnEnum PlayerColorEnum = LDTurnEnum::PLAYER_0;
    bool isUser = false;
    std::int64_t ChipInGame = 0;
    std::int32_t AIStyle = 0;
    LDColorTableEnum ColorTableEnum = LDColorTableEnum::RED;
    std::int32_t MissCount = 0;
};

ENG_JSON_RECORD(PlaySaveInfo, IsLose, WinIndex, PlayerName, PlayerChip, PlayerAvatarID,
                PlayerColorEnum, isUser, ChipInGame, AIStyle, ColorTableEnum, MissCount)

}  // namespace TARN::LUDO
