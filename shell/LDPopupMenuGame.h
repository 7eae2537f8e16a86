#pragma once

#include "services/LDAnimatedPopup.h"

namespace TARN::LUDO {

class LDPopupGameController;

// The small menu inside a board: it can show or hide the current match's result.
class LDPopupMenuGame : public LDAnimatedPopup {
public:
    LDPopupGameController* PopupGameController = nullptr;

    void ShowPopupResult();
};

}  // namespace TARN::LUDO
