#pragma once

#include "services/LDAnimatedPopup.h"

namespace TARN::LUDO {

class LDChoiceButtonList;

// The bet popup: opens on the first (default) bet with the bets the chips cover pressable.
class LDPopupPlayGameController : public LDAnimatedPopup {
public:
    LDChoiceButtonList* BetList = nullptr;

    void Show() override;
};

}  // namespace TARN::LUDO
