#pragma once

#include <memory>

#include "core/LDEnums.h"
#include "engine/Vector3.h"

namespace TARN::LUDO {

class LDChessController;

// The record of one token, and where its picture stands.
class LDChessManager {
public:
    LDChessManager();
    ~LDChessManager();
    LDChessManager(const LDChessManager&) = delete;
    LDChessManager& operator=(const LDChessManager&) = delete;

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

    // The token's picture.
    eng::Vector3 Position;
    float Scale = 1;
    int SortingOrder = 0;
    bool FlipX = false;
    bool Active = true;

    void Reset();
    void Mini(float percent) { Scale = percent; }

    // The token's behaviour (prepared move, offer, kicks); owned by the token.
    LDChessController* Controller() const { return controller_.get(); }

private:
    std::unique_ptr<LDChessController> controller_;
};

}  // namespace TARN::LUDO
