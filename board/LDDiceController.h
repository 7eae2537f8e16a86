#pragma once

#include <functional>
#include <vector>

#include "core/LDEnums.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/RoutineHandle.h"

namespace eng {
class Animator;
class Button;
}  // namespace eng

namespace TARN::LUDO {

class LDDiceManager;

// The match's dice: it travels to the seat whose turn it is, lets that seat throw, draws
// the face (uniformly, from the allowed faces, or with the lucky bias) and keeps it.
class LDDiceController : public eng::Behaviour {
public:
    // The dice's own parts, which live and die with it.
    LDDiceManager* Dice01 = nullptr;
    // The tap area.
    eng::Button* This = nullptr;
    // Triggers "Scale" and "Normal".
    eng::Animator* Anim = nullptr;
    eng::GameObject* L_Arrow = nullptr;
    eng::GameObject* R_Arrow = nullptr;
    eng::GameObject* Light = nullptr;
    eng::GameObject* Light2 = nullptr;
    // Travel time between seats, seconds.
    float TimeMove = 0.3f;
    // The last face, 1..6; -1 before the first throw.
    int Result = -1;
    eng::RoutineHandle ShowArrow;
    // Online play's step announcement (step 2 carries a throw); empty offline.
    std::function<void(int step, int value)> SendStep;

    void awake() override;

    eng::GameObject* Target() const { return target.get(); }
    // Moves the dice to `v` (a seat's dice spot, or the board centre "BGChessboard").
    void setTarget(eng::GameObject* v);

    void Animation_Scale();
    void HightLightDice(bool b);
    void AcceptClick(bool b);
    void ShowLArrow();
    void ShowRArrow();
    void HideArrow();

    void ClickDice();
    int RandomDice();
    void RandomDice(int result);
    void RandomDiceMP(int result);
    // From the allowed faces; an empty list shows a uniform face 1..6.
    int RandomWithInclude(const std::vector<LDType>& lDTypes);
    int RandomWithLucky(const std::vector<LDType>& include, const std::vector<LDType>& lucky,
                        float percent);

private:
    eng::Routine moveTo(eng::GameObject* v);
    eng::Routine arrowRoutine();
    void playRollSound();
    void setActive(eng::GameObject* object, bool active);

    // The dice's place: its own object or a seat's dice spot, which may go away.
    eng::Handle<eng::GameObject> target;
};

}  // namespace TARN::LUDO
