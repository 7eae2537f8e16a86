#include "match/LDTurnManager.h"

#include <algorithm>

#include "board/LDBoardHooks.h"
#include "data/LDBetteryManager.h"
#include "engine/Runtime.h"
#include "match/LDListChooseColorManager.h"

namespace TARN::LUDO {

namespace {

// The board and the match settings sit below the turn order and reach it through these
// hooks, installed with this file so that every program with a turn order has them.
[[maybe_unused]] const bool hooksInstalled = [] {
    LDBoardHooks::ListPlayer = [] { return LDTurnManager::getInstance()->getListPlayer(); };
    LDBetteryManager::TableIndexChanged = [](int tableIndex) {
        LDTurnManager::getInstance()->setListPlayer(tableIndex + 2);
        // A new seat count starts with full opponent pools.
        LDListChooseColorManager::getInstance()->resetListChooseColor();
    };
    return true;
}();

}  // namespace

LDTurnManager* LDTurnManager::getInstance() {
    if (!Instance) {
        eng::Runtime& runtime = eng::Runtime::current();
        LDTurnManager* found = runtime.findObjectOfType<LDTurnManager>(true);
        if (found == nullptr) found = runtime.createObject("LDTurnManager")->add<LDTurnManager>();
        Instance = found;
        ListPlayer->clear();
        Current = LDTurnEnum::PLAYER_0;
        isAuto = false;
    }
    return Instance->get();
}

void LDTurnManager::awake() {
    eng::markSurvive(gameObject());
}

void LDTurnManager::setListPlayer(int seats) {
    ListPlayer->clear();
    if (seats < 2 || seats > 6) return;
    for (int colour = 0; colour < seats; ++colour)
        ListPlayer->push_back(static_cast<LDTurnEnum>(colour));
}

bool LDTurnManager::RemovePlayer(LDTurnEnum turnEnum) {
    auto found = std::find(ListPlayer->begin(), ListPlayer->end(), turnEnum);
    if (found == ListPlayer->end()) return false;
    ListPlayer->erase(found);
    return true;
}

void LDTurnManager::NextTurn() {
    LDTurnEnum next = FectchTurn();
    if (next != LDTurnEnum::UNKNOW) Current = next;
}

LDTurnEnum LDTurnManager::FectchTurn() const {
    auto found = std::find(ListPlayer->begin(), ListPlayer->end(), *Current);
    if (found == ListPlayer->end()) return LDTurnEnum::UNKNOW;
    ++found;
    return found == ListPlayer->end() ? ListPlayer->front() : *found;
}

}  // namespace TARN::LUDO
