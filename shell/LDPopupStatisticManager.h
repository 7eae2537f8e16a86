#pragma once

#include "services/LDAnimatedPopup.h"

namespace TARN::LUDO {

class LDListButtonChooseGameController;

// A setup-list popup (offline or online): rebuilt for the current rule set when it opens.
class LDPopupStatisticManager : public LDAnimatedPopup {
public:
    LDListButtonChooseGameController* ListButton = nullptr;

    void Show() override;
};

}  // namespace TARN::LUDO
