#pragma once

#include <vector>

#include "core/LDEnums.h"
#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace TARN::LUDO {

class LDChessboardController;
class LDChessManager;
class LDDiceController;
class LDPlayerController;

// The match controller of one board: the seats and the reactions the move rules trigger.
// Starting turns, finishing seats and table talk are the match's; the hooks here are
// virtual so that a headless run or a test can follow them.
class LDGameLogicController : public eng::Behaviour {
public:
    eng::Handle<LDChessboardController> ChessboardController;
    eng::Handle<LDDiceController> DiceController;
    // Index k holds the seat of colour k.
    std::vector<LDPlayerController*> ListPlayer;
    // The first finishing move of the match has been prepared.
    bool isFirstHorse = false;

    // The seat of that colour; the first seat when none matches (nullptr without seats).
    LDPlayerController* ReturnPlayerByColor(LDTurnEnum turnEnum) const;
    // Index of that colour's seat, -1 when none.
    int ReturnPlayerIndexByTurn(LDTurnEnum turnEnum) const;
    // The person's seat, or nullptr.
    LDPlayerController* getUser() const;

    // The seat of the first colour kicked a token of the second.
    virtual void Kick(LDTurnEnum turnEnumKick, LDTurnEnum turnEnum);
    virtual void StartTurn() {}
    virtual void WinGame(LDChessManager*) {}
    virtual void ActionEmoji(int) {}
    virtual void ActionEmojiChat(LDEnumActionEmojiChat::ACTION, LDTurnEnum) {}
};

}  // namespace TARN::LUDO
