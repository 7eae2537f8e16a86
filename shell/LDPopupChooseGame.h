#pragma once

#include <vector>

#include "engine/Handle.h"
#include "services/LDAnimatedPopup.h"

namespace eng {
class GameObject;
}

namespace TARN::LUDO {

class LDChoiceButtonList;

// The setup chooser of quick play: seats, tokens and colour, then play (or play with a
// friend). Seat counts the rule set does not offer are hidden.
class LDPopupChooseGame : public LDAnimatedPopup {
public:
    // The popup's own buttons, which live and die with it.
    eng::GameObject* BtnPlay = nullptr;
    eng::GameObject* BtnPlayWithFriend = nullptr;
    eng::GameObject* BtnJoinFriend = nullptr;
    // Index = table index.
    std::vector<eng::GameObject*> TableButtons;
    std::vector<eng::Handle<LDChoiceButtonList>> Lists;

    void Show(bool withFriend);
};

}  // namespace TARN::LUDO
