#pragma once

#include "services/LDAnimatedPopup.h"

namespace TARN::LUDO {

class LDBuyButton;
class LDRestoreAds;
class LDPopupNotifyRemoveAds;

// The shop page of the menu: the remove-ads product with its buy and restore buttons, and
// the notice that ads are removed already.
class LDPopupShopManager : public LDMessagePopup {
public:
    static constexpr const char* kAdsRemovedText = "Ads are removed.\nThank you for playing!";

    LDBuyButton* BuyButton = nullptr;
    LDRestoreAds* RestoreButton = nullptr;
    LDPopupNotifyRemoveAds* Notice = nullptr;

    using LDAnimatedPopup::Show;
    // Opens with the buttons set for the flag as it is now; with ads removed the notice
    // says so over the page.
    void Show() override;
};

}  // namespace TARN::LUDO
