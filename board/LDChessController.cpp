#include "board/LDChessController.h"

#include "board/LDChessHouseIndex.h"
#include "board/LDChessManager.h"
#include "board/LDChessboardController.h"
#include "data/LDBetteryManager.h"
#include "engine/Transform.h"
#include "match/LDSoundManager.h"

namespace TARN::LUDO {

void LDChessController::LoadChessUI(LDChessboardController* board) {
    chessboardController = board;
    _indexScale = LDBetteryManager::getModeOnline() ? 1.5f : 1.2f;
    ButtonInteractable = false;
}

void LDChessController::AcceptRun() {
    if (chessboardController != nullptr && chessboardController->CheckIsUser(ChessManager)) {
        ButtonInteractable = true;
        ArrowActive = true;
        LightActive = true;
        CanvasOrder = 10000;
    }
    ChessManager->Mini(_indexScale);
}

void LDChessController::DenyRun() {
    ButtonInteractable = false;
    ArrowActive = false;
    LightActive = false;
    CanvasOrder = 1;
    ChessManager->Mini(1);
}

void LDChessController::Reset() {
    NextIndex = -1;
    NextCountWalk = -1;
    NextStep.clear();
    ChessStateEnum = LDChessStateEnum::WAIT;
    ChessNextStateEnum = LDChessNextStateEnum::UNKNOWN;
}

void LDChessController::Kick(LDChessManager* chessManager) {
    chessManager->CountWalk = -1;
    chessManager->StateEnum = LDChessStateEnum::WAIT;
    chessManager->Index = 0;
    if (chessboardController != nullptr) chessboardController->Kick(ChessManager, chessManager);
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::KICK_CHESS);
    chessManager->Controller()->AnimationDie();
}

void LDChessController::placeInHouse() {
    if (chessboardController == nullptr) return;
    const auto& house = chessboardController->ReturnCurrentListHouse(ChessManager->ColorEnum);
    if (ChessManager->HouseIndex < 0 || ChessManager->HouseIndex >= static_cast<int>(house.size()))
        return;
    const LDChessHouseIndex* slot = house[ChessManager->HouseIndex];
    slot->SettingSpriteOnIndex(ChessManager);
    ChessManager->transform().setPosition(slot->transform().position());
    ChessManager->Mini(1);
}

void LDChessController::AnimationDie() {
    placeInHouse();
    ShowsEnd = false;
}

void LDChessController::Animation_End() {
    ShowsEnd = true;
}

void LDChessController::EndChina() {
    placeInHouse();
    ShowsEnd = true;
}

}  // namespace TARN::LUDO
