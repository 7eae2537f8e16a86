#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace TARN::LUDO {

class LDChoiceButton;
class LDListButtonChooseGameController;

// A row of choice buttons, redrawn together after any of them is clicked.
class LDChoiceButtonList : public eng::Behaviour {
public:
    std::vector<eng::Handle<LDChoiceButton>> Buttons;
    // The setup list to rebuild after a change (the colour row: its tokens take the colour).
    eng::Handle<LDListButtonChooseGameController> SetupList;

    void Refresh();
};

// The rows of seats, tokens, bets and colours.
using LDListButtonChangeTableController = LDChoiceButtonList;
using LDListButtonChangeChessCountController = LDChoiceButtonList;
using LDButtonChangeBetListController = LDChoiceButtonList;
using LDListButtonChangeColorController = LDChoiceButtonList;

}  // namespace TARN::LUDO
