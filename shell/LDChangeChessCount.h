#pragma once

#include "core/LDEnums.h"
#include "match/LDSwitchButton.h"

namespace TARN::LUDO {

// A compact seat-count or token-count toggle: on while the current value is its Count.
class LDChangeChessCount : public LDSwitchButton {
public:
    // A token-count index (CHESS_COUNT) or a table index (PLAYER_COUNT).
    int Count = 0;
    LDButtonEnum ButtonEnum = LDButtonEnum::CHESS_COUNT;

    bool IsOn() const override;
    void OnClick() override;
};

}  // namespace TARN::LUDO
