/*
 * The flag is read again on each Refresh, so a later purchase hides the button.
 */
#include "services/LDRestoreAds.h"

#include "data/LDDataManager.h"
#include "engine/GameObject.h"

namespace TARN::LUDO {

void LDRestoreAds::awake() {
    Refresh();
}

void LDRestoreAds::Refresh() {
    gameObject()->setActive(kPlatformOffersRestore && !LDDataManager::getRemoveAds());
}

}  // namespace TARN::LUDO
