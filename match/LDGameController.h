#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class GameObject;
}

namespace TARN::LUDO {

class LDGameLogicController;

// The match screen: one board per table size, of which only the current table's is active,
// and the screen's buttons forwarded to that board's match controller.
class LDGameController : public eng::Behaviour {
public:
    // Index = table index; null where the rule set offers no such table.
    std::vector<eng::Handle<eng::GameObject>> Boards;

    void awake() override;

    // Activates the board of the current table and deactivates the others.
    void LoadTable();
    LDGameLogicController* GetGameLogicController() const;
    // The dice button.
    void PlayerClick();
    void ExitGame();
};

}  // namespace TARN::LUDO
