#pragma once

#include "engine/Behaviour.h"

namespace TARN::LUDO {

// The seat a dice spot belongs to, as the dice sees it; the match layer's seat controller
// implements it.
class LDBoardSeat : public eng::Behaviour {
public:
    // The dice's arrow points left for this seat.
    virtual bool DiceOnLeft() const = 0;
};

}  // namespace TARN::LUDO
