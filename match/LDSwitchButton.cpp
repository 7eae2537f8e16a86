/*
 * Picks one of two pictures from IsOn on each update, and does nothing when the object has no
 * image.
 */
#include "match/LDSwitchButton.h"

#include "engine/GameObject.h"
#include "engine/Image.h"

namespace TARN::LUDO {

void LDSwitchButton::awake() {
    if (ButtonImg == nullptr) ButtonImg = gameObject()->get<eng::Image>();
}

void LDSwitchButton::update() {
    if (ButtonImg != nullptr) ButtonImg->setPicture(Sprites[IsOn() ? 0 : 1]);
}

}  // namespace TARN::LUDO
