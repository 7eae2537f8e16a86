#include "board/LDChessManager.h"

#include "board/LDChessController.h"

namespace TARN::LUDO {

LDChessManager::LDChessManager() : controller_(std::make_unique<LDChessController>()) {
    controller_->ChessManager = this;
}

LDChessManager::~LDChessManager() = default;

void LDChessManager::Reset() {
    CountWalk = -1;
    StateEnum = LDChessStateEnum::WAIT;
    Index = 0;
}

}  // namespace TARN::LUDO
