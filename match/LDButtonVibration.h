#pragma once

#include "match/LDSwitchButton.h"

namespace TARN::LUDO {

// The vibration switch.
class LDButtonVibration : public LDSwitchButton {
public:
    bool IsOn() const override;
    void OnClick() override;
};

}  // namespace TARN::LUDO
