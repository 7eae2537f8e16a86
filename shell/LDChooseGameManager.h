#pragma once

#include "data/LDListGame.h"
#include "engine/Context.h"

namespace TARN::LUDO {

// The recently played setups of the profile, newest first.
class LDChooseGameManager {
public:
    static LDChooseGameManager* getInstance();

    // Reads the stored list again (the match stores the setup it starts).
    void Reload();
    void setGameRecently(int tableIndex, int chessCountIndex);

    static inline eng::PerGame<LDListGame> ListGame;

private:
    friend class eng::Context;
    LDChooseGameManager() = default;
};

}  // namespace TARN::LUDO
