/*
 * One toggle serves two settings: ButtonEnum decides whether Count is compared with and stored as
 * the token-count index or the table index. Any ButtonEnum other than CHESS_COUNT means the table
 * index.
 */
#include "shell/LDChangeChessCount.h"

#include "data/LDBetteryManager.h"
#include "match/LDSoundManager.h"

namespace TARN::LUDO {

bool LDChangeChessCount::IsOn() const {
    return (ButtonEnum == LDButtonEnum::CHESS_COUNT
                ? LDBetteryManager::getCurrentChessCount()
                : LDBetteryManager::getCurrentTableIndex()) == Count;
}

void LDChangeChessCount::OnClick() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    if (ButtonEnum == LDButtonEnum::CHESS_COUNT)
        LDBetteryManager::setCurrentChessCount(Count);
    else
        LDBetteryManager::setCurrentTableIndex(Count);
}

}  // namespace TARN::LUDO
