#include "board/LDChessController.h"

#include <cmath>
#include <numbers>

#include "board/LDChessHouseIndex.h"
#include "board/LDChessManager.h"
#include "board/LDChessboardController.h"
#include "board/LDIndexSliderController.h"
#include "data/LDBetteryManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Wait.h"
#include "match/LDGameLogicController.h"
#include "match/LDPlayerController.h"
#include "match/LDSoundManager.h"

namespace TARN::LUDO {

namespace {

void playSound(LDSoundEnum cue) {
    LDSoundManager::getInstance()->PlayEffect(cue);
}

// Moves the token in its parent's space: the target is converted once, not every frame.
eng::Tween walkTo(eng::GameObject* token, const LDChessboradIndex* cell, double time) {
    const eng::GameObject* parent = token->parent();
    const eng::Vec3 world = cell->transform().position();
    const eng::Vec3 local =
        parent != nullptr ? parent->transform().inverseTransformPoint(world) : world;
    return eng::moveLocalTo(token, local, time).setEase(eng::Ease::Linear);
}

}  // namespace

void LDChessController::LoadChessUI(LDChessboardController* board) {
    chessboardController = board;
    _indexScale = LDBetteryManager::getModeOnline() ? 1.5f : 1.2f;
    ButtonInteractable = false;
    if (Anim == nullptr) {
        Anim = gameObject()->get<eng::Animator>();
        if (Anim == nullptr) Anim = gameObject()->add<eng::Animator>();
    }
    if (Picture == nullptr) Picture = runtime().createObject("Picture", gameObject());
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

void LDChessController::OnClick() {
    if (ButtonInteractable && !NextStep.empty()) Run();
}

void LDChessController::Run() {
    if (chessboardController != nullptr && chessboardController->GameLogicController != nullptr) {
        if (LDPlayerController* seat =
                chessboardController->GameLogicController->ReturnPlayerByColor(
                    ChessManager->ColorEnum)) {
            seat->StopCountDown();
            seat->HideTimer();
            seat->StopCountDownFull();
        }
    }
    _printSuggestChess(NextStep);
    startRoutine(MoveChess(NextStep, ChessManager, kStepTime));
}

bool LDChessController::CanRun() {
    if (NextStep.empty()) return false;
    Run();
    return true;
}

void LDChessController::RunMP() {
    if (NextStep.empty()) return;
    startRoutine(MoveChess(NextStep, ChessManager, kStepTime));
}

eng::Routine LDChessController::MoveChess(std::vector<LDChessboradIndex*> nextStep,
                                          LDChessManager* chessManager, float time) {
    if (nextStep.empty() || chessboardController == nullptr) co_return;
    LDChessboardController* board = chessboardController;
    IsWalking = true;
    board->DenyRunChess(chessManager->ColorEnum);
    CanvasOrder = 1000;
    const bool aeroplane = LDBetteryManager::getCurrentRule() == LDRuleEnum::CHINA;
    eng::GameObject* token = chessManager->gameObject();
    if (ChessNextStateEnum == LDChessNextStateEnum::START) {
        LDChessboradIndex* cell = nextStep.front();
        walkTo(token, cell, time);
        if (aeroplane) turnPictureToward(cell);
        startRoutine(Animation_Start(chessManager));
        co_await eng::Seconds(time);
        co_await eng::NextFrame();
        cell->SettingSpriteOnIndex(chessManager);
        co_await eng::NextFrame();
    } else {
        for (std::size_t i = 0; i < nextStep.size(); ++i) {
            LDChessboradIndex* cell = nextStep[i];
            if (aeroplane) {
                walkTo(token, cell, time / 1.5);
                turnPictureToward(cell);
                Animation_Move();
                playSound(LDSoundEnum::RUN);
                co_await eng::Seconds(time / 1.5);
            } else {
                walkTo(token, cell, time);
                startRoutine(ScaleRun(chessManager, time));
                Animation_Move();
                playSound(LDSoundEnum::RUN);
                co_await eng::Seconds(time);
            }
            co_await eng::NextFrame();
            cell->SettingSpriteOnIndex(chessManager, 10);
            cell->PlayEffectRun(chessManager->ColorTable);
            const auto* slide = cell->gameObject()->getInChildren<LDIndexSliderController>();
            if (slide != nullptr && !slide->ListSlider.empty()) {
                eng::pathTo(token, slide->ListSlider, 0.6).setEase(eng::Ease::Linear);
                co_await eng::Seconds(0.6);
                co_await eng::NextFrame();
            }
            if (i + 1 == nextStep.size()) cell->SettingSpriteOnIndex(chessManager);
        }
        StopAnimationRun();
        co_await eng::NextFrame();
    }
    IsWalking = false;
    _returnSuggestChess();
    board->ChessRun(chessManager);
    if (MoveObserver) MoveObserver(*this);
    board->ClearSuggestChess(chessManager->ColorEnum);
    board->NextTurn();
}

eng::Routine LDChessController::ScaleRun(LDChessManager*, float time) {
    if (Picture == nullptr) co_return;
    co_await eng::NextFrame();
    eng::scaleTo(Picture, 1.5, time * 0.5);
    co_await eng::Seconds(time / 2.5);
    co_await eng::NextFrame();
    eng::scaleTo(Picture, 1.0, time / 2.5);
}

void LDChessController::Kick(LDChessManager* chessManager) {
    chessManager->CountWalk = -1;
    chessManager->StateEnum = LDChessStateEnum::WAIT;
    chessManager->Index = 0;
    if (chessboardController != nullptr) chessboardController->Kick(ChessManager, chessManager);
    startRoutine(Animation_Kick(chessManager));
}

eng::Routine LDChessController::Animation_Kick(LDChessManager* chessManager) {
    playSound(LDSoundEnum::KICK_CHESS);
    setTrigger("Kick", "Idle");
    chessManager->Controller()->AnimationDie();
    co_await eng::Seconds(0.8);
    ShakeChess();
    setTrigger("Idle", "Kick");
}

void LDChessController::AnimationDie() {
    PlayEffectKick();
    ShowsEnd = false;
    // The record is home already; the token object follows at once so that the board and
    // a resumed match agree, and the picture makes the trip.
    placeInHouse();
    startRoutine(Animation_Die(ChessManager));
}

eng::Routine LDChessController::Animation_Die(LDChessManager*) {
    setTrigger("Die", "Idle");
    co_await eng::NextFrame();
    if (Picture != nullptr) {
        eng::moveLocalTo(Picture, eng::Vec3{}, 1).setEase(eng::Ease::OutCirc);
        co_await eng::NextFrame();
        eng::scaleTo(Picture, 2.0, 0.5);
        eng::Random& random = eng::Random::shared();
        const double turn = random.range(0, 3) < 2 ? 360 : -360;
        const eng::Vec3 spin =
            random.range(0, 2) == 0 ? eng::Vec3{0, 0, turn} : eng::Vec3{turn, 0, 0};
        eng::rotateTo(Picture, spin, 1).setRelative();
        co_await eng::Seconds(0.5);
        co_await eng::NextFrame();
        eng::scaleTo(Picture, 1.0, 0.5);
        ShakeChess();
        co_await eng::Seconds(0.5);
        co_await eng::NextFrame();
        Picture->transform().setLocalScale(eng::Vec3{1, 1, 1});
        resetPictureUp();
    }
    if (Anim != nullptr) Anim->resetTrigger("Die");
    if (Anim != nullptr) Anim->setTrigger("Idle");
}

eng::Routine LDChessController::Animation_Start(LDChessManager*) {
    playSound(LDSoundEnum::START);
    setTrigger("Start", "Idle");
    co_await eng::Seconds(0.8);
    setTrigger("Idle", "Start");
}

void LDChessController::Animation_Move() {
    setTrigger("Run", "Idle");
}

void LDChessController::StopAnimationRun() {
    setTrigger("Idle", "Run");
}

void LDChessController::Animation_End() {
    setTrigger("End", "Idle");
    ShowsEnd = true;
}

void LDChessController::Animation_Win() {
    setTrigger("Win", "End");
    if (ChessManager->FlipX && Picture != nullptr) {
        ChessManager->FlipX = false;
        eng::Vec3 turn = Picture->transform().localEulerAngles();
        turn.y += 180;
        Picture->transform().setLocalEulerAngles(turn);
    }
}

eng::Routine LDChessController::AnimationVisible() {
    setTrigger("Visible", "Idle");
    co_await eng::Seconds(1.3);
    setTrigger("Idle", "Visible");
}

eng::Routine LDChessController::Animation_Run() {
    const std::vector<LDChessboradIndex*> path = NextStep;
    for (LDChessboradIndex* cell : path) {
        eng::moveTo(gameObject(), cell->transform().position(), 0.09);
        co_await eng::Seconds(0.09);
    }
}

void LDChessController::ShakeChess() {
    if (Picture != nullptr) eng::shakeScale(Picture, 0.5, 1, 10, 90, true);
}

void LDChessController::PlayEffectKick() {
    if (EffectKick == nullptr) return;
    // A root object: the burst stays where the token died while the token goes home.
    eng::GameObject* burst =
        eng::Runtime::current().instantiate(*EffectKick, transform().position(), nullptr);
    burst->destroy(3.0);
}

void LDChessController::EndChina() {
    placeInHouse();
    resetPictureUp();
    ShowsEnd = true;
}

void LDChessController::setTrigger(const char* set, const char* reset) {
    if (Anim == nullptr) return;
    Anim->setTrigger(set);
    Anim->resetTrigger(reset);
}

void LDChessController::placeInHouse() {
    if (chessboardController == nullptr) return;
    const auto& house = chessboardController->ReturnCurrentListHouse(ChessManager->ColorEnum);
    if (ChessManager->HouseIndex < 0 || ChessManager->HouseIndex >= static_cast<int>(house.size()))
        return;
    const LDChessHouseIndex* slot = house[ChessManager->HouseIndex];
    slot->SettingSpriteOnIndex(ChessManager);
    const eng::Vec3 shown =
        Picture != nullptr ? Picture->transform().position() : transform().position();
    eng::killTweens(gameObject());
    ChessManager->transform().setPosition(slot->transform().position());
    ChessManager->Mini(1);
    if (Picture == nullptr) return;
    eng::killTweens(Picture);
    Picture->transform().setPosition(shown);
    eng::moveLocalTo(Picture, eng::Vec3{}, 1).setEase(eng::Ease::OutCirc);
}

void LDChessController::turnPictureToward(const LDChessboradIndex* cell) {
    if (Picture == nullptr) return;
    const eng::Vec3 from = transform().position();
    const eng::Vec3 to = cell->transform().position();
    if (from == to) return;
    const double degrees = std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi - 90;
    Picture->transform().setLocalEulerAngles(eng::Vec3{0, 0, degrees});
}

void LDChessController::resetPictureUp() {
    if (Picture != nullptr) Picture->transform().setLocalEulerAngles(eng::Vec3{});
}

bool LDChessController::tintsDestination() const {
    return chessboardController != nullptr && !LDBetteryManager::getModeOnline() &&
           chessboardController->CheckIsUser(ChessManager);
}

void LDChessController::_printSuggestChess(const std::vector<LDChessboradIndex*>& lsNextStep) {
    if (lsNextStep.empty() || !tintsDestination()) return;
    chessboardController->ChangeColorSuggestChess(&lsNextStep.back()->UIColor);
}

void LDChessController::_returnSuggestChess() {
    if (tintsDestination()) chessboardController->ReturnColorSuggestChess();
}

}  // namespace TARN::LUDO
