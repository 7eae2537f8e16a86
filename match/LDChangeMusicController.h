#pragma once

#include "match/LDSwitchButton.h"

namespace TARN::LUDO {

// The music switch; the music starts or stops at once.
class LDChangeMusicController : public LDSwitchButton {
public:
    bool IsOn() const override;
    void OnClick() override;
};

}  // namespace TARN::LUDO
