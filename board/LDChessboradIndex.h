#pragma once

#include <vector>

#include "board/LDBoardLayout.h"
#include "core/LDEnums.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace TARN::LUDO {

class LDChessManager;

// One cell of the track or of a home lane and the tokens standing on it; a component of the
// cell object, whose position and rectangle are the cell's.
class LDChessboradIndex : public eng::Behaviour {
public:
    // Takes the flags of a computed cell and puts the object where the cell is.
    void ApplyLayout(const LDCellLayout& layout);

    // Templates of the star effect (on landing) and the trail effect (when passed).
    eng::Handle<eng::GameObject> Effect;
    eng::Handle<eng::GameObject> EffectRun;
    LDTurnEnum ColorEnum = LDTurnEnum::UNKNOW;
    bool isHasEffect = false;
    bool isFill = false;
    // Records of the board's tokens, kept as long as the board lives; a new set of tokens
    // clears every cell first.
    // The single occupant of a non-safe cell.
    LDChessManager* ChessManager = nullptr;
    // The stack on a safe cell, in arrival order.
    std::vector<LDChessManager*> ChessManagers;
    int SortingLayer = 0;
    bool NeedFlip = false;
    int SortingLayerRoot = 0;
    bool isEndIndex = false;
    bool isSafe = false;
    bool isSortingOther = false;
    bool isEnd = false;

    LDIndexType IndexType = LDIndexType::NORMAL;
    LDJoinChessEnum Join = LDJoinChessEnum::NORMAL;
    // Which list holds the cell: the track (LaneOwner UNKNOW) or that seat's lane.
    LDTurnEnum LaneOwner = LDTurnEnum::UNKNOW;
    int CellIndex = 0;

    // A token arrives; it already holds its new state. Applies kicks and, in Ludo, passes
    // or keeps the turn.
    void SetFill(LDChessManager* chessManager);
    void SetFillIndia(LDChessManager* chessManager);
    void SetFillChina(LDChessManager* chessManager);
    void SetFillGermany(LDChessManager* chessManager);
    // A token leaves.
    void SetBlank(LDChessManager* chessManager);
    void SetBlankIndia(LDChessManager* chessManager);
    void SetBlankChina(LDChessManager* chessManager);
    void SetBlankGermany(LDChessManager* chessManager);
    // Empties the cell.
    void SetBlank();

    void SettingSpriteOnIndex(LDChessManager* chessManager) const;
    void SettingSpriteOnIndex(LDChessManager* chessManager, int order) const;
    // Lays out the stack: one token full size in the middle, more spread along the longer
    // side at 1.3 / n.
    void MiniChess();
    // Spawn the effect on the cell; it goes 3 s later.
    void PlayEffectStar();
    // The trail takes the second shade of the token's palette.
    void PlayEffectRun(LDColorTableEnum colorTableEnum);

    // The first token on the cell (stack or single occupant), or nullptr.
    LDChessManager* FirstOccupant() const;

private:
    void removeFromStack(LDChessManager* chessManager);
    void stackArrival(LDChessManager* chessManager);
    // The arrival ends the mover's turn: its board's match passes it on.
    static void passTurn(LDChessManager* mover);
    void kickOccupant(LDChessManager* arriving);
};

}  // namespace TARN::LUDO
