#pragma once

#include <cstddef>

#include "core/LDEnums.h"
#include "engine/Behaviour.h"

namespace TARN::LUDO {

class LDChessManager;

// What a board tells and asks the match controller that plays on it. The match layer sits
// above the board, so its controller implements this and installs itself in
// LDChessboardController::GameLogicController.
class LDBoardMatch : public eng::Behaviour {
public:
    // The colour and quadrant colour of the match's seat `seat`; false when it has none.
    virtual bool SeatColours(std::size_t seat, LDTurnEnum& colour,
                             LDColorTableEnum& colourTable) const = 0;
    // Whether the seat of that colour is the person's.
    virtual bool IsUserColour(LDTurnEnum turnEnum) const = 0;
    // A token of that colour starts walking: its seat stops its clocks.
    virtual void TokenMoveStarted(LDTurnEnum turnEnum) = 0;
    // The seat of that colour starts counting its extra turns anew.
    virtual void ResetTurnCount(LDTurnEnum turnEnum) = 0;
    // True once per match: the first token of the match reached its end cell.
    virtual bool TakeFirstFinish() = 0;

    // The turn passes to the next colour of the turn order.
    virtual void AdvanceTurn() = 0;
    virtual void StartTurn() = 0;
    virtual void WinGame(LDChessManager* chessManager) = 0;
    virtual void Kick(LDTurnEnum turnEnumKick, LDTurnEnum turnEnum) = 0;
    virtual void ActionEmoji(int index) = 0;
    virtual void ActionEmojiChat(LDEnumActionEmojiChat::ACTION action, LDTurnEnum playerHorse) = 0;
};

}  // namespace TARN::LUDO
