#pragma once

#include "match/LDSwitchButton.h"

namespace TARN::LUDO {

// The sound-effect switch; the click of the tap that changes it is always heard.
class LDChangeAudioController : public LDSwitchButton {
public:
    bool IsOn() const override;
    void OnClick() override;
};

}  // namespace TARN::LUDO
