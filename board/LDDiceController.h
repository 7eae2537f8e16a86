#pragma once

#include "engine/Behaviour.h"

namespace TARN::LUDO {

// The match's dice.
class LDDiceController : public eng::Behaviour {
public:
    // The last face, 1..6; -1 before the first throw.
    int Result = -1;
};

}  // namespace TARN::LUDO
