/*
 * Opens the rule popup with a fresh action on its next button.
 */
#include "shell/LDPopupChooseRuleOnline.h"

#include "engine/Button.h"

namespace TARN::LUDO {

void LDPopupChooseRuleOnline::Show(std::function<void()> next) {
    if (BtnNext != nullptr) {
        // Without this, the action of an earlier opening would run along with the new one.
        BtnNext->removeAllListeners();
        BtnNext->addListener(std::move(next));
    }
    LDAnimatedPopup::Show();
}

}  // namespace TARN::LUDO
