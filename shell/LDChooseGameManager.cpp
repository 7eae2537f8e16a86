#include "shell/LDChooseGameManager.h"

#include "data/LDDataManager.h"

namespace TARN::LUDO {

LDChooseGameManager* LDChooseGameManager::getInstance() {
    static LDChooseGameManager* instance = [] {
        static LDChooseGameManager created;
        created.Reload();
        return &created;
    }();
    return instance;
}

void LDChooseGameManager::Reload() {
    ListGame = LDDataManager::getChooseGame();
}

void LDChooseGameManager::setGameRecently(int tableIndex, int chessCountIndex) {
    ListGame.setGameRecently(tableIndex, chessCountIndex);
    LDDataManager::setChooseGame(ListGame);
}

}  // namespace TARN::LUDO
