/*
 * Remembers the bar's starting height once, then sets the height afresh from it on each late
 * update, so the banner offset never accumulates.
 */
#include "shell/LDAboveBanner.h"

#include "engine/Transform.h"
#include "platform/ads/AdsService.h"
#include "services/LDAdsManager.h"

namespace TARN::LUDO {

void LDAboveBanner::awake() {
    restingY_ = transform().localPosition().y;
}

void LDAboveBanner::lateUpdate() {
    eng::Vec3 position = transform().localPosition();
    position.y = restingY_ + (LDAdsManager::CheckBanner() ? ludo::ads::kBannerHeight : 0);
    transform().setLocalPosition(position);
}

}  // namespace TARN::LUDO
