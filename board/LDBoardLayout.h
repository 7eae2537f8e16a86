#pragma once

#include <vector>

#include "core/LDEnums.h"
#include "engine/Vec3.h"

namespace TARN::LUDO {

// One cell of a computed board: where it stands, how big it is, and the flags the rules and
// the artwork read. Units are cells (a track cell is 1 x 1); y points up.
struct LDCellLayout {
    eng::Vec3 Position;
    float Width = 1;
    float Height = 1;
    // Degrees about the depth axis; the cell's width runs along this direction.
    float Rotation = 0;
    // Seat whose colour the cell shows; UNKNOW for an uncoloured cell.
    LDTurnEnum ColorEnum = LDTurnEnum::UNKNOW;
    bool isHasEffect = false;
    bool isSafe = false;
    bool isEnd = false;
    bool isEndIndex = false;
    bool isSortingOther = false;
    bool NeedFlip = false;
    int SortingLayerRoot = 0;
    int SortingLayer = 0;
    LDIndexType IndexType = LDIndexType::NORMAL;
    LDJoinChessEnum Join = LDJoinChessEnum::NORMAL;
};

struct LDHouseSlotLayout {
    eng::Vec3 Position;
    float Size = 1;
    bool NeedFlip = false;
    int SortingLayerRoot = 0;
    int SortingLayer = 0;
};

// A whole board for one rule set and seat count, in seat-position order: Lanes[i] and
// Houses[i] belong to the i-th seat of the turn order.
struct LDBoardLayout {
    LDRuleEnum Rule = LDRuleEnum::INDIA;
    int Seats = 4;
    std::vector<LDCellLayout> Track;
    std::vector<std::vector<LDCellLayout>> Lanes;
    std::vector<std::vector<LDHouseSlotLayout>> Houses;

    // Ludo for 2..6 seats, Aeroplane and Don't Get Angry for 4. Any other combination gives
    // an empty layout (Seats 0).
    static LDBoardLayout Build(LDRuleEnum rule, int seats);
    // The combinations the game offers.
    static bool IsOffered(LDRuleEnum rule, int seats);
};

}  // namespace TARN::LUDO
