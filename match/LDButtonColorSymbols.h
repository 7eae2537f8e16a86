#pragma once

#include "match/LDSwitchButton.h"

namespace TARN::LUDO {

// The colour-blind switch: the seat colours' shapes on every board.
class LDButtonColorSymbols : public LDSwitchButton {
public:
    bool IsOn() const override;
    void OnClick() override;
};

}  // namespace TARN::LUDO
