/*
 * Drives one token through its move: it opens the token for a tap, walks it along NextStep and
 * plays the kick, death and finish animations. A tap or CanRun goes through Run, which tells the
 * match and tints the destination before starting MoveChess; RunMP starts the same walk without
 * those two steps. MoveChess is a coroutine whose waits match the lengths of its tweens, and it
 * ends by handing the landing and the turn to the board. NextStep and ChessNextStateEnum have to
 * be filled in before a run, and Reset empties them.
 */
#include "board/LDChessController.h"

#include <cmath>
#include <numbers>

#include "board/LDBoardHooks.h"
#include "board/LDBoardMatch.h"
#include "board/LDChessHouseIndex.h"
#include "board/LDChessManager.h"
#include "board/LDChessboardController.h"
#include "board/LDIndexSliderController.h"
#include "data/LDBetteryManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Wait.h"

namespace TARN::LUDO {

namespace {

void playSound(LDSoundEnum cue) {
    LDBoardHooks::Play(cue);
}

// Moves the token in its parent's space: the target is converted once, not every frame.
eng::Tween walkTo(eng::GameObject* token, const LDChessboradIndex* cell, double time) {
    const eng::GameObject* parent = token->parent();
    const eng::Vec3 world = cell->transform().position();
    const eng::Vec3 local =
        parent != nullptr ? parent->transform().inverseTransformPoint(world) : world;
    // Linear easing keeps the speed even, so steps over several cells join without slowing at each
    // one.
    return eng::moveLocalTo(token, local, time).setEase(eng::Ease::Linear);
}

}  // namespace

void LDChessController::LoadChessUI(LDChessboardController* board) {
    chessboardController = board;
    // The size AcceptRun gives a token that may run; DenyRun puts it back to 1.
    _indexScale = LDBetteryManager::getModeOnline() ? 1.5f : 1.2f;
    ButtonInteractable = false;
    apply();
}

void LDChessController::apply() {
    if (button != nullptr) button->setInteractable(ButtonInteractable);
    if (Arrow != nullptr) Arrow->setActive(ArrowActive);
    if (Light != nullptr) Light->setActive(LightActive);
}

// Clears the trigger of the state being left, so a request still pending there cannot compete with
// the new one.
void LDChessController::trigger(const char* set, const char* replaced) {
    if (Anim == nullptr) return;
    Anim->setTrigger(set);
    Anim->resetTrigger(replaced);
}

// The button, arrow and light are switched on for the user's tokens only, but an opponent's token
// that may run is enlarged too.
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

// Forgets the prepared move, with -1 standing for no target. The button, arrow and light keep
// their state; closing those is the work of DenyRun.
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

// A tap counts only while the token is open and has a path.
void LDChessController::OnClick() {
    if (ButtonInteractable && !NextStep.empty()) Run();
}

void LDChessController::Run() {
    if (chessboardController != nullptr && chessboardController->GameLogicController) {
        chessboardController->GameLogicController->TokenMoveStarted(ChessManager->ColorEnum);
    }
    _printSuggestChess(NextStep);
    startRoutine(MoveChess(NextStep, ChessManager, kStepTime));
}

// Not a mere test: with a path it starts the walk and answers true; without one it changes nothing
// and answers false.
bool LDChessController::CanRun() {
    if (NextStep.empty()) return false;
    Run();
    return true;
}

void LDChessController::RunMP() {
    if (NextStep.empty()) return;
    startRoutine(MoveChess(NextStep, ChessManager, kStepTime));
}

// The path is taken by value, so it lives in the coroutine and stays whole even if NextStep is
// cleared during the waits.
eng::Routine LDChessController::MoveChess(std::vector<LDChessboradIndex*> nextStep,
                                          LDChessManager* chessManager, float time) {
    if (nextStep.empty() || chessboardController == nullptr) co_return;
    LDChessboardController* board = chessboardController.get();
    IsWalking = true;
    board->DenyRunChess(chessManager->ColorEnum);
    // Set after the denial above, because DenyRun puts CanvasOrder back to 1.
    CanvasOrder = 1000;
    const bool aeroplane = LDBetteryManager::getCurrentRule() == LDRuleEnum::CHINA;
    eng::GameObject* token = chessManager->gameObject();
    // Leaving the house uses just the first cell of the path; the other branch visits each cell in
    // turn.
    if (ChessNextStateEnum == LDChessNextStateEnum::START) {
        LDChessboradIndex* cell = nextStep.front();
        walkTo(token, cell, time);
        if (aeroplane) turnToward(cell);
        startRoutine(Animation_Start(chessManager));
        co_await eng::Seconds(time);
        co_await eng::NextFrame();
        cell->SettingSpriteOnIndex(chessManager);
        co_await eng::NextFrame();
    } else {
        for (std::size_t i = 0; i < nextStep.size(); ++i) {
            LDChessboradIndex* cell = nextStep[i];
            if (aeroplane) {
                // Steps are quicker under this rule: a step time of 0.3 seconds becomes 0.2. The
                // wait below uses the same quotient so that it stays in time with the tween.
                walkTo(token, cell, time / 1.5);
                turnToward(cell);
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
            // A slide is looked for at every cell reached, so it carries the token along even in
            // the middle of a walk. The next step then starts from where the slide ended.
            const auto* slide = cell->gameObject()->getInChildren<LDIndexSliderController>();
            if (slide != nullptr && !slide->ListSlider.empty()) {
                eng::pathTo(token, slide->ListSlider, 0.6).setEase(eng::Ease::Linear);
                co_await eng::Seconds(0.6);
                co_await eng::NextFrame();
            }
            // The last cell gets a second call, without the 10, once any slide is over.
            if (i + 1 == nextStep.size()) cell->SettingSpriteOnIndex(chessManager);
        }
        StopAnimationRun();
        co_await eng::NextFrame();
    }
    // The closing order matters: walking ends and the tint is taken back before the board handles
    // the landing, the observer is told after that, and the turn passes last.
    IsWalking = false;
    _returnSuggestChess();
    board->ChessRun(chessManager);
    if (MoveObserver) MoveObserver(*this);
    board->ClearSuggestChess(chessManager->ColorEnum);
    board->NextTurn();
}

// Makes the token hop by growing and shrinking within one step. For a step of 0.5 seconds, growth
// is set to 0.25, shrinking begins after 0.2 and takes 0.2, which leaves 0.1 for the two frame
// waits.
eng::Routine LDChessController::ScaleRun(LDChessManager* chessManager, float time) {
    eng::GameObject* token = chessManager->gameObject();
    co_await eng::NextFrame();
    eng::scaleTo(token, 1.5, time * 0.5);
    co_await eng::Seconds(time / 2.5);
    co_await eng::NextFrame();
    eng::scaleTo(token, 1.0, time / 2.5);
}

// Runs beside the walk, so its 0.8 seconds do not depend on the step time.
eng::Routine LDChessController::Animation_Start(LDChessManager*) {
    playSound(LDSoundEnum::START);
    trigger("Start", "Idle");
    co_await eng::Seconds(0.8);
    trigger("Idle", "Start");
}

void LDChessController::Animation_Move() {
    trigger("Run", "Idle");
}

void LDChessController::StopAnimationRun() {
    trigger("Idle", "Run");
}

void LDChessController::Animation_Win() {
    trigger("Win", "End");
    // Clearing FlipX also means that a second call does not turn the token again.
    if (ChessManager->FlipX) {
        // Un-mirrored and turned about the vertical axis, it still faces the same way.
        ChessManager->FlipX = false;
        eng::Vec3 turn = transform().localEulerAngles();
        turn.y += 180;
        transform().setLocalEulerAngles(turn);
    }
}

eng::Routine LDChessController::AnimationVisible() {
    trigger("Visible", "Idle");
    co_await eng::Seconds(1.3);
    trigger("Idle", "Visible");
}

eng::Routine LDChessController::Animation_Run() {
    // Copied because the loop waits between cells, and a change to NextStep would otherwise
    // disturb it.
    const std::vector<LDChessboradIndex*> path = NextStep;
    for (LDChessboradIndex* cell : path) {
        walkTo(gameObject(), cell, 0.09);
        co_await eng::Seconds(0.09);
    }
}

// Turns the token's top towards the cell. A cell straight above gives 90 - 90 = 0 degrees, and one
// to the right gives 0 - 90 = -90. When both positions are equal there is no direction, so the
// rotation is kept.
void LDChessController::turnToward(const LDChessboradIndex* cell) {
    const eng::Vec3 from = transform().position();
    const eng::Vec3 to = cell->transform().position();
    if (from == to) return;
    const double degrees = std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi - 90;
    transform().setLocalEulerAngles(eng::Vec3{0, 0, degrees});
}

// Printing and returning the tint share this condition, so a tint is taken back under the same
// terms as it was given.
bool LDChessController::tintsDestination() const {
    return chessboardController != nullptr && !LDBetteryManager::getModeOnline() &&
           chessboardController->CheckIsUser(ChessManager);
}

void LDChessController::_printSuggestChess(const std::vector<LDChessboradIndex*>& lsNextStep) {
    // Past this check the path has a last cell, which is where the token will land and the one
    // that is tinted.
    if (lsNextStep.empty() || !tintsDestination()) return;
    if (auto* picture = lsNextStep.back()->gameObject()->get<eng::Image>())
        chessboardController->ChangeColorSuggestChess(picture);
}

void LDChessController::_returnSuggestChess() {
    if (tintsDestination()) chessboardController->ReturnColorSuggestChess();
}

// The argument is the token being sent home, while ChessManager is the one that kicks. The
// victim's walk data is reset first, so the board already sees it as waiting when it is told.
void LDChessController::Kick(LDChessManager* chessManager) {
    chessManager->CountWalk = -1;
    chessManager->StateEnum = LDChessStateEnum::WAIT;
    chessManager->Index = 0;
    if (chessboardController != nullptr) chessboardController->Kick(ChessManager, chessManager);
    Animation_Kick(chessManager);
}

// The kick plays on this token, and the victim's own controller plays the death.
void LDChessController::Animation_Kick(LDChessManager* chessManager) {
    LDBoardHooks::Play(LDSoundEnum::KICK_CHESS);
    trigger("Kick", "Idle");
    chessManager->Controller()->AnimationDie();
    startRoutine(recoverAfterKick());
}

eng::Routine LDChessController::recoverAfterKick() {
    co_await eng::Seconds(0.8);
    ShakeChess();
    trigger("Idle", "Kick");
}

// Running routines and tweens are stopped first, or an unfinished walk would keep pulling the
// token off its way home. The death routine has to start after that, since it would be stopped as
// well.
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
        // With a house index out of range the slot stays null, and the token spins and changes
        // size without flying home.
        if (chessManager->HouseIndex >= 0 &&
            chessManager->HouseIndex < static_cast<int>(house.size()))
            slot = house[chessManager->HouseIndex];
    }
    if (slot != nullptr) slot->SettingSpriteOnIndex(chessManager);
    co_await eng::NextFrame();
    if (slot != nullptr)
        eng::moveTo(token, slot->transform().position(), 1).setEase(eng::Ease::OutCirc);
    co_await eng::NextFrame();
    // Half a second of growing and half a second of shrinking together fill the one-second flight.
    eng::scaleTo(token, 2, 0.5);
    // A full turn about the depth or the horizontal axis, forwards twice as often.
    eng::Random& random = eng::Random::shared();
    const double turn = random.range(0, 3) < 2 ? 360 : -360;
    const eng::Vec3 spin = random.range(0, 2) == 0 ? eng::Vec3{0, 0, turn} : eng::Vec3{turn, 0, 0};
    // Relative to the present rotation, because 360 degrees as an absolute target is the same
    // orientation as 0.
    eng::rotateTo(token, spin, 1).setRelative();
    co_await eng::Seconds(0.5);
    co_await eng::NextFrame();
    eng::scaleTo(token, 1, 0.5);
    ShakeChess();
    co_await eng::Seconds(0.5);
    co_await eng::NextFrame();
    // Sets size and rotation outright, so nothing left over from the tweens stays on the token at
    // home.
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
    // The burst hangs under the token and is removed after 3 seconds.
    burst->destroy(3);
}

// Sends a finished token back to its own house slot, upright and marked as ended. Without a board
// or a valid house index nothing changes, ShowsEnd included.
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
