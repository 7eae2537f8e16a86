#pragma once

#include "engine/Handle.h"
#include "services/LDAnimatedPopup.h"

namespace TARN::LUDO {

class LDListButtonChooseGameController;

// A setup-list popup (offline or online): rebuilt for the current rule set when it opens.
class LDPopupStatisticManager : public LDAnimatedPopup {
public:
    eng::Handle<LDListButtonChooseGameController> ListButton;

    void Show() override;
};

}  // namespace TARN::LUDO
