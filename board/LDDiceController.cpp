/*
 * Moves the dice between seats, opens or closes it for tapping and produces the face of a throw.
 * setTarget records the destination and starts the travel, and AcceptClick then lights the dice
 * and points an arrow according to the seat found from that target. The list-based throws pick a
 * face through LDController and pass it to RandomDiceMP, which shows it, stores it in Result and
 * announces it through SendStep when that is set.
 */
#include "board/LDDiceController.h"

#include "board/LDBoardHooks.h"
#include "board/LDBoardSeat.h"
#include "board/LDController.h"
#include "board/LDDiceManager.h"
#include "core/LDConfig.h"
#include "core/LDTypeConvert.h"
#include "data/LDBetteryManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/Wait.h"

namespace TARN::LUDO {

namespace {

int table() {
    const int t = LDBetteryManager::getCurrentTableIndex();
    // An index outside 0 to 4 falls back to 2, which keeps the scale lookups within the entries 0
    // to 4.
    return t >= 0 && t < 5 ? t : 2;
}

// A seat's dice spot sits four levels below the seat object.
LDBoardSeat* seatOf(eng::GameObject* spot) {
    eng::GameObject* ancestor = spot;
    for (int i = 0; i < 4 && ancestor != nullptr; ++i) ancestor = ancestor->parent();
    return ancestor != nullptr ? ancestor->get<LDBoardSeat>() : nullptr;
}

}  // namespace

void LDDiceController::awake() {
    transform().setLocalScale(LDConfig::GAMEPLAY::KEY_SCALE_DICE[table()]);
    // Starting with its own object as target lets the first setTarget compare against the dice's
    // own position.
    target = gameObject();
    HideArrow();
    HightLightDice(false);
}

void LDDiceController::setActive(eng::GameObject* object, bool active) {
    if (object != nullptr) object->setActive(active);
}

void LDDiceController::setTarget(eng::GameObject* v) {
    if (v == nullptr) return;
    if (Anim != nullptr) {
        const bool centre = v->name() == "BGChessboard";
        Anim->setTrigger(centre ? "Scale" : "Normal");
        // Clears the opposite trigger, so one left pending from an earlier move cannot fire after
        // this one.
        Anim->resetTrigger(centre ? "Normal" : "Scale");
    }
    eng::GameObject* previous = target.get();
    target = v;
    // A spot at the same position starts no travel and so no rescaling either. The previous spot
    // may be gone, in which case the dice always moves.
    if (previous == nullptr || previous->transform().position() != v->transform().position())
        startRoutine(moveTo(v));
}

eng::Routine LDDiceController::moveTo(eng::GameObject* v) {
    const float time = TimeMove;
    eng::moveTo(gameObject(), v->transform().position(), time).setEase(eng::Ease::Linear);
    if (LDBoardSeat* seat = seatOf(v)) {
        const double k = LDConfig::GAMEPLAY::KEY_SCALE_DICE[table()].x;
        const double seatScale = seat->transform().localScale().x;
        // The dice follows the seat's scale relative to the table's normal player scale: with k =
        // 1, a seat at 0.6 and a normal scale of 1.2 give 0.5. Without a seat the current scale is
        // kept.
        const double scale = k * (seatScale / LDConfig::GAMEPLAY::KEY_SCALE_PLAYER[table()]);
        eng::scaleTo(gameObject(), scale, time);
    }
    co_await eng::Seconds(time);
}

void LDDiceController::Animation_Scale() {
    if (Anim == nullptr) return;
    Anim->setTrigger("Scale");
    Anim->resetTrigger("Normal");
}

void LDDiceController::HightLightDice(bool b) {
    setActive(Light, b);
    setActive(Light2, b);
}

void LDDiceController::AcceptClick(bool b) {
    if (This != nullptr) This->setInteractable(b);
    HightLightDice(b);
    // Stops a pending arrow routine first, otherwise it could show an arrow after clicks were
    // turned off.
    stopRoutine(ShowArrow);
    ShowArrow = {};
    if (b)
        ShowArrow = startRoutine(arrowRoutine());
    else
        HideArrow();
}

eng::Routine LDDiceController::arrowRoutine() {
    // The target is read after this wait, so a setTarget made right after AcceptClick still
    // decides the arrow's side.
    co_await eng::Seconds(0);
    LDBoardSeat* seat = target ? seatOf(target.get()) : nullptr;
    if (seat == nullptr || seat->DiceOnLeft())
        ShowLArrow();
    else
        ShowRArrow();
}

void LDDiceController::ShowLArrow() {
    setActive(L_Arrow, true);
    setActive(R_Arrow, false);
}

void LDDiceController::ShowRArrow() {
    setActive(L_Arrow, false);
    setActive(R_Arrow, true);
}

void LDDiceController::HideArrow() {
    setActive(L_Arrow, false);
    setActive(R_Arrow, false);
}

void LDDiceController::playRollSound() {
    const bool first = eng::Random::shared().range(0, 2) == 0;
    LDBoardHooks::Play(first ? LDSoundEnum::ROLL_1 : LDSoundEnum::ROLL_2);
}

void LDDiceController::ClickDice() {
    Result = RandomDice();
}

// Returns the face without storing it; ClickDice puts it in Result. Without a Dice01 the face is
// uniform from 1 to 6.
int LDDiceController::RandomDice() {
    playRollSound();
    return Dice01 != nullptr ? Dice01->RandomResult() : eng::Random::shared().range(1, 7);
}

void LDDiceController::RandomDice(int result) {
    playRollSound();
    if (Dice01 != nullptr) Dice01->RandomResult(result);
    Result = result;
}

void LDDiceController::RandomDiceMP(int result) {
    // Result is already set when SendStep runs, so a callback that reads it sees the new face.
    RandomDice(result);
    if (SendStep) SendStep(2, result);
}

int LDDiceController::RandomWithInclude(const std::vector<LDType>& lDTypes) {
    int face = LDTypeConvert::ConvertFromType(LDController::Instance()->RandomInclude(lDTypes));
    // Every face can be barred when each would land some token on its own seat's token;
    // the dice still has to show one.
    if (face == -1) face = eng::Random::shared().range(1, 7);
    RandomDiceMP(face);
    return face;
}

int LDDiceController::RandomWithLucky(const std::vector<LDType>& include,
                                      const std::vector<LDType>& lucky, float percent) {
    int face = LDTypeConvert::ConvertFromType(
        LDController::Instance()->RandomGood(include, lucky, percent));
    // Reached when no lucky face was drawn and the include list is empty.
    if (face == -1) face = eng::Random::shared().range(1, 7);
    RandomDiceMP(face);
    return face;
}

}  // namespace TARN::LUDO
