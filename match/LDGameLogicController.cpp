#include "match/LDGameLogicController.h"

#include "match/LDPlayerController.h"

namespace TARN::LUDO {

LDPlayerController* LDGameLogicController::ReturnPlayerByColor(LDTurnEnum turnEnum) const {
    for (LDPlayerController* player : ListPlayer)
        if (player->PlayerManager.PlayerColorEnum == turnEnum) return player;
    return ListPlayer.empty() ? nullptr : ListPlayer.front();
}

int LDGameLogicController::ReturnPlayerIndexByTurn(LDTurnEnum turnEnum) const {
    for (std::size_t i = 0; i < ListPlayer.size(); ++i)
        if (ListPlayer[i]->PlayerManager.PlayerColorEnum == turnEnum) return static_cast<int>(i);
    return -1;
}

LDPlayerController* LDGameLogicController::getUser() const {
    for (LDPlayerController* player : ListPlayer)
        if (player->PlayerManager.isUser) return player;
    return nullptr;
}

void LDGameLogicController::Kick(LDTurnEnum turnEnumKick, LDTurnEnum turnEnum) {
    // Only the look-up; nothing in the match reacts to a kick beyond the table talk.
    (void)ReturnPlayerByColor(turnEnumKick);
    (void)ReturnPlayerByColor(turnEnum);
}

}  // namespace TARN::LUDO
