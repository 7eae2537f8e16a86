/*
 * Turns a saved seat back into player data by copying it field by field. A field not assigned here
 * keeps its default in the result, so a newly saved field needs its own line.
 */
#include "match/PlaySaveInfo.h"

#include "match/LDPlayerManager.h"

namespace TARN::LUDO {

LDPlayerManager PlaySaveInfo::ToLDPlayerManager() const {
    LDPlayerManager playerManager;
    playerManager.WinIndex = WinIndex;
    playerManager.PlayerName = PlayerName;
    playerManager.PlayerChip = PlayerChip;
    playerManager.PlayerAvatarID = PlayerAvatarID;
    playerManager.PlayerColorEnum = PlayerColorEnum;
    playerManager.isUser = isUser;
    playerManager.ChipInGame = ChipInGame;
    playerManager.AIStyle = AIStyle;
    playerManager.ColorTableEnum = ColorTableEnum;
    playerManager.MissCount = MissCount;
    playerManager.IsLose = IsLose;
    return playerManager;
}

}  // namespace TARN::LUDO
