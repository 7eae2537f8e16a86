#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Text.h"

namespace TARN::LUDO {

// The bet stepper of the match setup: shows the current bet and moves it along the bet
// list, upwards only as far as the player's chips reach.
class LDChangeBettery : public eng::Behaviour {
public:
    // The label showing the bet; the object's own text when the screen sets none.
    eng::Handle<eng::Text> TxtBettery;

    void awake() override;
    void update() override;

    // The next entry of the bet list, when there is one and the chips cover it.
    void AddBet();
    // The previous entry of the bet list, when the bet is not the first.
    void SubBet();
};

}  // namespace TARN::LUDO
