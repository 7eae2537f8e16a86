#include "board/LDChessController.h"

#include "board/LDChessHouseIndex.h"
#include "board/LDChessManager.h"
#include "board/LDChessboardController.h"
#include "data/LDBetteryManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Wait.h"
#include "match/LDSoundManager.h"

namespace TARN::LUDO {

void LDChessController::LoadChessUI(LDChessboardController* board) {
    chessboardController = board;
    _indexScale = LDBetteryManager::getModeOnline() ? 1.5f : 1.2f;
    ButtonInteractable = false;
    apply();
}

void LDChessController::apply() {
    if (button != nullptr) button->setInteractable(ButtonInteractable);
    if (Arrow != nullptr) Arrow->setActive(ArrowActive);
    if (Light != nullptr) Light->setActive(LightActive);
}

void LDChessController::trigger(const char* set, const char* replaced) {
    if (Anim == nullptr) return;
    Anim->setTrigger(set);
    Anim->resetTrigger(replaced);
}

void LDChessController::AcceptRun() {
    if (chessboardController != nullptr && chessboardController->CheckIsUser(ChessManager)) {
        ButtonInteractable = true;
        ArrowActive = true;
        LightActive = true;
        CanvasOrder = 10000;
        apply();
    }
    ChessManager->Mini(_indexScale);
}

void LDChessController::DenyRun() {
    ButtonInteractable = false;
    ArrowActive = false;
    LightActive = false;
    CanvasOrder = 1;
    apply();
    ChessManager->Mini(1);
}

void LDChessController::Reset() {
    NextIndex = -1;
    NextCountWalk = -1;
    NextStep.clear();
    ChessStateEnum = LDChessStateEnum::WAIT;
    ChessNextStateEnum = LDChessNextStateEnum::UNKNOWN;
}

void LDChessController::Focus(bool b) {
    LightActive = b;
    apply();
}

void LDChessController::Kick(LDChessManager* chessManager) {
    chessManager->CountWalk = -1;
    chessManager->StateEnum = LDChessStateEnum::WAIT;
    chessManager->Index = 0;
    if (chessboardController != nullptr) chessboardController->Kick(ChessManager, chessManager);
    Animation_Kick(chessManager);
}

void LDChessController::Animation_Kick(LDChessManager* chessManager) {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::KICK_CHESS);
    trigger("Kick", "Idle");
    chessManager->Controller()->AnimationDie();
    startRoutine(recoverAfterKick());
}

eng::Routine LDChessController::recoverAfterKick() {
    co_await eng::Seconds(0.8);
    ShakeChess();
    trigger("Idle", "Kick");
}

void LDChessController::AnimationDie() {
    PlayEffectKick();
    stopAllRoutines();
    eng::killTweens(gameObject());
    startRoutine(Animation_Die(ChessManager));
}

eng::Routine LDChessController::Animation_Die(LDChessManager* chessManager) {
    eng::GameObject* token = chessManager->gameObject();
    trigger("Die", "Idle");
    const LDChessHouseIndex* slot = nullptr;
    if (chessboardController != nullptr) {
        const auto& house = chessboardController->ReturnCurrentListHouse(chessManager->ColorEnum);
        if (chessManager->HouseIndex >= 0 &&
            chessManager->HouseIndex < static_cast<int>(house.size()))
            slot = house[chessManager->HouseIndex];
    }
    if (slot != nullptr) slot->SettingSpriteOnIndex(chessManager);
    co_await eng::NextFrame();
    if (slot != nullptr)
        eng::moveTo(token, slot->transform().position(), 1).setEase(eng::Ease::OutCirc);
    co_await eng::NextFrame();
    eng::scaleTo(token, 2, 0.5);
    // A full turn about the depth or the horizontal axis, forwards twice as often.
    eng::Random& random = eng::Random::shared();
    const double turn = random.range(0, 3) < 2 ? 360 : -360;
    const eng::Vec3 spin = random.range(0, 2) == 0 ? eng::Vec3{0, 0, turn} : eng::Vec3{turn, 0, 0};
    eng::rotateTo(token, spin, 1).setRelative();
    co_await eng::Seconds(0.5);
    co_await eng::NextFrame();
    eng::scaleTo(token, 1, 0.5);
    ShakeChess();
    co_await eng::Seconds(0.5);
    co_await eng::NextFrame();
    chessManager->Mini(1);
    token->transform().setLocalEulerAngles({});
    if (Anim != nullptr) Anim->resetTrigger("Die");
    trigger("Idle", "Die");
}

void LDChessController::Animation_End() {
    trigger("End", "Idle");
    ShowsEnd = true;
}

void LDChessController::ShakeChess() {
    eng::shakeScale(gameObject(), 0.5, 1, 10, 90, true);
}

void LDChessController::PlayEffectKick() {
    if (EffectKick == nullptr) return;
    eng::GameObject* burst =
        runtime().instantiate(*EffectKick, transform().position(), gameObject());
    burst->destroy(3);
}

void LDChessController::EndChina() {
    if (chessboardController == nullptr) return;
    const auto& house = chessboardController->ReturnCurrentListHouse(ChessManager->ColorEnum);
    if (ChessManager->HouseIndex < 0 || ChessManager->HouseIndex >= static_cast<int>(house.size()))
        return;
    const LDChessHouseIndex* slot = house[ChessManager->HouseIndex];
    slot->SettingSpriteOnIndex(ChessManager);
    eng::moveTo(gameObject(), slot->transform().position(), 1).setEase(eng::Ease::OutCirc);
    transform().setLocalEulerAngles({});
    ShowsEnd = true;
}

}  // namespace TARN::LUDO
