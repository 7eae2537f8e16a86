#pragma once

#include "engine/Handle.h"
#include "services/LDAnimatedPopup.h"

namespace TARN::LUDO {

class LDChoiceButtonList;

// The bet popup: opens on the first (default) bet with the bets the chips cover pressable.
class LDPopupPlayGameController : public LDAnimatedPopup {
public:
    eng::Handle<LDChoiceButtonList> BetList;

    void Show() override;
};

}  // namespace TARN::LUDO
