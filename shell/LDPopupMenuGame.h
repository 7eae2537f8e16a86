#pragma once

#include "engine/Handle.h"
#include "services/LDAnimatedPopup.h"

namespace TARN::LUDO {

class LDPopupGameController;

// The small menu inside a board: it can show or hide the current match's result.
class LDPopupMenuGame : public LDAnimatedPopup {
public:
    eng::Handle<LDPopupGameController> PopupGameController;

    void ShowPopupResult();
};

}  // namespace TARN::LUDO
