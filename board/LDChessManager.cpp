#include "board/LDChessManager.h"

#include "board/LDChessController.h"
#include "engine/GameObject.h"

namespace TARN::LUDO {

void LDChessManager::Reset() {
    CountWalk = -1;
    StateEnum = LDChessStateEnum::WAIT;
    Index = 0;
}

void LDChessManager::Mini(float percent) {
    transform().setLocalScale(eng::Vec3{percent, percent, percent});
}

double LDChessManager::Scale() const {
    return transform().localScale().x;
}

LDChessController* LDChessManager::Controller() const {
    // The rules ask for it in every loop; the two components live and die together.
    if (controller_ == nullptr) controller_ = gameObject()->get<LDChessController>();
    return controller_;
}

}  // namespace TARN::LUDO
