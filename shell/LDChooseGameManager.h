#pragma once

#include "data/LDListGame.h"

namespace TARN::LUDO {

// The recently played setups of the profile, newest first.
class LDChooseGameManager {
public:
    static LDChooseGameManager* getInstance();

    // Reads the stored list again (the match stores the setup it starts).
    void Reload();
    void setGameRecently(int tableIndex, int chessCountIndex);

    static inline LDListGame ListGame;

private:
    LDChooseGameManager() = default;
};

}  // namespace TARN::LUDO
