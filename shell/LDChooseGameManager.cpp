/*
 * Keeps one manager per engine context, with a list that mirrors the stored one: changes go into
 * the list and are written back at once.
 */
#include "shell/LDChooseGameManager.h"

#include "data/LDDataManager.h"
#include "engine/Context.h"

namespace TARN::LUDO {

// The stored list is read only on creation; later outside changes need Reload.
LDChooseGameManager* LDChooseGameManager::getInstance() {
    eng::Context& context = eng::Context::current();
    if (auto* made = context.find<LDChooseGameManager>()) return made;
    LDChooseGameManager& created = context.get<LDChooseGameManager>();
    created.Reload();
    return &created;
}

void LDChooseGameManager::Reload() {
    ListGame = LDDataManager::getChooseGame();
}

void LDChooseGameManager::setGameRecently(int tableIndex, int chessCountIndex) {
    ListGame->setGameRecently(tableIndex, chessCountIndex);
    LDDataManager::setChooseGame(ListGame);
}

}  // namespace TARN::LUDO
