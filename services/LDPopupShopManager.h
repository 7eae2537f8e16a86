#pragma once

#include "services/LDAnimatedPopup.h"

namespace TARN::LUDO {

// The shop page of the menu.
class LDPopupShopManager : public LDMessagePopup {};

}  // namespace TARN::LUDO
