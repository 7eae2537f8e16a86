#pragma once

#include "services/LDAnimatedPopup.h"

namespace TARN::LUDO {

// The shop page of the menu.
class LDPopupShopManager : public LDAnimatedPopup {
public:
    void Show() { Open(); }
};

}  // namespace TARN::LUDO
