#pragma once

#include <vector>

#include "engine/Behaviour.h"

namespace eng {
class Button;
}

namespace TARN::LUDO {

// A row of buttons laid out from the centre before each frame is drawn: the ones shown
// stand side by side, one pitch apart, and a lone one stands in the middle, whichever of
// the others are hidden. Each keeps its height.
class LDButtonRow : public eng::Behaviour {
public:
    std::vector<eng::Button*> Buttons;  // left to right; children of the row's object
    double Pitch = 260;

    void lateUpdate() override;
};

}  // namespace TARN::LUDO
