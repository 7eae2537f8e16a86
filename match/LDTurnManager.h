#pragma once

#include <vector>

#include "core/LDEnums.h"
#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/Handle.h"

namespace TARN::LUDO {

// Whose turn it is and which colours are still playing. The state is shared by the whole
// run: the match controller, the seats, the board, the snapshot and the online sync all
// read and write it. The behaviour only anchors that state in the running scenes.
class LDTurnManager : public eng::Behaviour {
public:
    // The object in the loaded scenes (created when there is none). Finding it anew, after
    // a first run or after its object was destroyed, resets the turn state.
    static LDTurnManager* getInstance();

    void awake() override;

    // Rebuilds the turn order with the first `seats` colours (2..6); any other count
    // leaves it empty.
    void setListPlayer(int seats);
    // A copy: changing it leaves the turn order as it is.
    std::vector<LDTurnEnum> getListPlayer() const { return *ListPlayer; }
    // Removes the first occurrence; true when one was removed.
    bool RemovePlayer(LDTurnEnum turnEnum);
    LDTurnEnum getCurrentTurn() const { return Current; }
    void setCurrentTurn(LDTurnEnum turnEnum) { Current = turnEnum; }
    // Moves Current to the next colour of the order, wrapping; no change when Current is not
    // in the order. A finished colour must be removed after advancing past it.
    void NextTurn();
    // The colour NextTurn would choose, or UNKNOW when Current is not in the order.
    LDTurnEnum FectchTurn() const;
    bool getIsAuto() const { return isAuto; }
    void setIsAuto(bool state) { isAuto = state; }

    // Each game context has its own turn state.
    static inline eng::PerGame<eng::Handle<LDTurnManager>> Instance;
    static inline eng::PerGame<LDTurnEnum> Current{LDTurnEnum::PLAYER_0};
    static inline eng::PerGame<std::vector<LDTurnEnum>> ListPlayer;
    // When true the person's seat is played by the computer (headless tools).
    static inline eng::PerGame<bool> isAuto{false};
};

}  // namespace TARN::LUDO
