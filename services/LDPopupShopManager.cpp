#include "services/LDPopupShopManager.h"

#include "data/LDDataManager.h"
#include "services/LDBuyButton.h"
#include "services/LDPopupNotifyRemoveAds.h"
#include "services/LDRestoreAds.h"

namespace TARN::LUDO {

void LDPopupShopManager::Show() {
    // A purchase made since the menu was built dims the button now, not at the next visit.
    if (BuyButton != nullptr) BuyButton->Refresh();
    if (RestoreButton != nullptr) RestoreButton->Refresh();
    LDMessagePopup::Show();
    if (Notice != nullptr && LDDataManager::getRemoveAds()) Notice->Show(kAdsRemovedText);
}

}  // namespace TARN::LUDO
