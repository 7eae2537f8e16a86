#pragma once

#include "services/LDAnimatedPopup.h"

namespace TARN::LUDO {

// The remove-ads notice: opens with the text it is given, or with what it shows already.
class LDPopupNotifyRemoveAds : public LDMessagePopup {};

}  // namespace TARN::LUDO
