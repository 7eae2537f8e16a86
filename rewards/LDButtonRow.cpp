/*
 * Re-centres the visible buttons of a row on each late update, so showing or hiding one needs no
 * further call.
 */
#include "rewards/LDButtonRow.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace TARN::LUDO {

void LDButtonRow::lateUpdate() {
    std::vector<eng::GameObject*> shown;
    for (eng::Button* button : Buttons) {
        if (button && button->gameObject()->activeSelf()) shown.push_back(button->gameObject());
    }
    // Must come before the subtraction below, since an unsigned size of zero would wrap.
    if (shown.empty()) return;
    // With a pitch of 260, three buttons stand at -260, 0 and 260, and two at -130 and 130.
    const double first = -Pitch * static_cast<double>(shown.size() - 1) / 2;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        eng::Transform& at = shown[i]->transform();
        eng::Vec3 position = at.localPosition();
        position.x = first + Pitch * static_cast<double>(i);
        at.setLocalPosition(position);
    }
}

}  // namespace TARN::LUDO
