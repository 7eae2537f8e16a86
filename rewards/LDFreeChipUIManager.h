#pragma once

#include "engine/Behaviour.h"

namespace eng {
class Text;
}

namespace TARN::LUDO {

// The free-reward label of the menu: what one video pays.
class LDFreeChipUIManager : public eng::Behaviour {
public:
    eng::Text* TxtDes = nullptr;

    void awake() override;
};

}  // namespace TARN::LUDO
