#pragma once

#include "engine/Behaviour.h"

namespace eng {
class Text;
}

namespace TARN::LUDO {

// The free-reward label of the menu: what one video pays.
class LDFreeChipUIManager : public eng::Behaviour {
public:
    // A part of the label's own object, which lives and dies with it.
    eng::Text* TxtDes = nullptr;

    void awake() override;
};

}  // namespace TARN::LUDO
