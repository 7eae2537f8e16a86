/*
 * Copies the five stored fields of a saved token onto a live LDChessManager, either the caller's
 * own or a new one returned by value.
 */
#include "match/ChessSaveInfo.h"

namespace TARN::LUDO {

LDChessManager ChessSaveInfo::ToLDChessManager() const {
    LDChessManager chessManager;
    chessManager.CountWalk = 0;
    CopyTo(chessManager);
    return chessManager;
}

void ChessSaveInfo::CopyTo(LDChessManager& chessManager) const {
    chessManager.HouseIndex = HouseIndex;
    chessManager.ColorEnum = ColorEnum;
    chessManager.StateEnum = StateEnum;
    chessManager.Index = Index;
    chessManager.CountWalk = CountWalk;
}

}  // namespace TARN::LUDO
