#include "services/LDRestoreAds.h"

#include "data/LDDataManager.h"
#include "engine/GameObject.h"

namespace TARN::LUDO {

void LDRestoreAds::awake() {
    gameObject()->setActive(kPlatformOffersRestore && !LDDataManager::getRemoveAds());
}

}  // namespace TARN::LUDO
