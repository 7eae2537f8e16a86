#pragma once

#include <functional>

#include "services/LDAnimatedPopup.h"

namespace eng {
class Button;
}

namespace TARN::LUDO {

// The rule popup: the rule buttons set the rule set, "next" runs the action it was opened
// with.
class LDPopupChooseRuleOnline : public LDAnimatedPopup {
public:
    // A part of the popup's own object, which lives and dies with it.
    eng::Button* BtnNext = nullptr;

    void Show(std::function<void()> next);
};

}  // namespace TARN::LUDO
