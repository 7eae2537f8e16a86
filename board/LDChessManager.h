#pragma once

#include "core/LDEnums.h"
#include "engine/Behaviour.h"

namespace TARN::LUDO {

class LDChessController;

// The record of one token; a component of the token object, beside its controller.
class LDChessManager : public eng::Behaviour {
public:
    // Position of the owning seat in the match's player list.
    int IndexMP = 0;
    // Slot in the seat's house; the token's number within the seat.
    int HouseIndex = 0;
    LDTurnEnum ColorEnum = LDTurnEnum::PLAYER_0;
    LDColorTableEnum ColorTable = LDColorTableEnum::RED;
    LDChessStateEnum StateEnum = LDChessStateEnum::WAIT;
    // RUN: track index; IN_STABLE and END: lane index; WAIT: 0.
    int Index = 0;
    // Steps walked from the seat's start cell; -1 in the house.
    int CountWalk = -1;

    // How the token's picture is drawn: its draw order and whether it is mirrored.
    int SortingOrder = 0;
    bool FlipX = false;

    void Reset();
    // Uniform display scale.
    void Mini(float percent);
    double Scale() const;

    // The token's behaviour on the same object.
    LDChessController* Controller() const;

private:
    mutable LDChessController* controller_ = nullptr;
};

}  // namespace TARN::LUDO
