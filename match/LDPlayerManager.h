#pragma once

#include <cstdint>
#include <string>

#include "core/LDEnums.h"

namespace TARN::LUDO {

// One seat's record, as the match snapshot stores it. The constructors draw the computer's
// and the other devices' names, colours and avatars from the opponent pools.
class LDPlayerManager {
public:
    // What the room tells of another device's player.
    struct NetworkPlayer {
        std::string Name;
        std::int64_t Chip = 0;
        std::int32_t AvatarID = 0;
        std::string AvatarFB;
    };

    // Empty: converting a snapshot.
    LDPlayerManager() = default;
    // The person. Offline, the person's colour becomes the current turn.
    LDPlayerManager(bool isNetwork, std::string playername, std::int64_t playerchip,
                    std::int32_t playeravatarid, LDTurnEnum playercolorenum,
                    LDColorTableEnum colorTableEnum);
    // An offline computer seat; `b` marks it as the person's (played by the computer).
    explicit LDPlayerManager(bool b);
    // Another device's seat of an online match.
    LDPlayerManager(LDTurnEnum playercolorenum, const NetworkPlayer& player);

    void ChangeChipInGame(std::int64_t chip) { ChipInGame += chip; }

    bool IsLose = false;
    std::int32_t WinIndex = 0;
    std::string PlayerName;
    std::int64_t PlayerChip = 0;
    std::int32_t PlayerAvatarID = 0;
    std::string ID_FB;
    LDTurnEnum PlayerColorEnum = LDTurnEnum::PLAYER_0;
    std::int32_t AIStyle = 0;
    bool isUser = false;
    std::int64_t ChipInGame = 0;
    LDColorTableEnum ColorTableEnum = LDColorTableEnum::RED;
    std::int32_t MissCount = 0;
    std::int32_t MissCountOffline = 0;
    std::int64_t CountTurnOffline = 0;
};

}  // namespace TARN::LUDO
