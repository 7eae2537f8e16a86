#include "match/LDGameController.h"

#include "data/LDBetteryManager.h"
#include "engine/GameObject.h"
#include "match/LDGameLogicController.h"

namespace TARN::LUDO {

void LDGameController::awake() {
    LoadTable();
}

void LDGameController::LoadTable() {
    const int table = LDBetteryManager::getCurrentTableIndex();
    for (std::size_t i = 0; i < Boards.size(); ++i)
        if (Boards[i] != nullptr) Boards[i]->setActive(static_cast<int>(i) == table);
}

LDGameLogicController* LDGameController::GetGameLogicController() const {
    const int table = LDBetteryManager::getCurrentTableIndex();
    if (table < 0 || table >= static_cast<int>(Boards.size()) || Boards[table] == nullptr)
        return nullptr;
    return Boards[table]->get<LDGameLogicController>();
}

void LDGameController::PlayerClick() {
    if (LDGameLogicController* game = GetGameLogicController()) game->PlayClick();
}

void LDGameController::ExitGame() {
    if (LDGameLogicController* game = GetGameLogicController()) game->ExitGame();
}

}  // namespace TARN::LUDO
