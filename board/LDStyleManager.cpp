/*
 * Holds the single style manager, made on the first getInstance() and destroyed by Reset(). Making
 * it reads the board style from the profile and also sets the player's turn to PLAYER_0.
 */
#include "board/LDStyleManager.h"

#include <memory>

#include "data/LDDataManager.h"

namespace TARN::LUDO {

namespace {
std::unique_ptr<LDStyleManager>& instance() {
    static std::unique_ptr<LDStyleManager> manager;
    return manager;
}
}  // namespace

LDStyleManager::LDStyleManager() : Current(LDDataManager::getStyle()) {
    LDDataManager::setPlayerTurn(LDTurnEnum::PLAYER_0);
}

LDStyleManager* LDStyleManager::getInstance() {
    if (!instance()) instance().reset(new LDStyleManager());
    return instance().get();
}

void LDStyleManager::Reset() {
    // Pointers taken from getInstance() before this dangle afterwards.
    instance().reset();
}

void LDStyleManager::setColorTable(LDColorTableEnum colour) {
    CurrentColorTable = colour;
    LDDataManager::setPlayerColor(colour);
}

}  // namespace TARN::LUDO
