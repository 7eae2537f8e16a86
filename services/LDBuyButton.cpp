/*
 * Matches the button's look and press state to the profile's remove-ads flag, on awake and at each
 * Refresh.
 */
#include "services/LDBuyButton.h"

#include "data/LDDataManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"

namespace TARN::LUDO {

void LDBuyButton::awake() {
    Refresh();
}

void LDBuyButton::Refresh() {
    const bool removed = LDDataManager::getRemoveAds();
    if (auto* image = gameObject()->get<eng::Image>()) {
        // Changes a copy's alpha alone, which keeps the image's tint.
        eng::Color color = image->color();
        color.a = removed ? 0.5f : 1.0f;
        image->setColor(color);
    }
    if (auto* button = gameObject()->get<eng::Button>()) button->setInteractable(!removed);
}

}  // namespace TARN::LUDO
