/*
 * Copies a slot's drawing settings, the summed draw order and mirroring, onto a token.
 */
#include "board/LDChessHouseIndex.h"

#include "board/LDChessManager.h"

namespace TARN::LUDO {

void LDChessHouseIndex::SettingSpriteOnIndex(LDChessManager* chessManager) const {
    chessManager->SortingOrder = SortingLayerRoot + SortingLayer;
    chessManager->FlipX = NeedFlip;
}

}  // namespace TARN::LUDO
