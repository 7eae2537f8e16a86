#include "data/LDBetteryManager.h"

#include <string>

#include "core/LDConfig.h"
#include "data/LDDataManager.h"
#include "engine/Random.h"
#include "match/LDTurnManager.h"
#include "shell/LDListChooseColorManager.h"

namespace TARN::LUDO {

namespace {

std::int64_t firstBet() {
    return std::stoll(LDConfig::GAMEPLAY::KEY_LIST_BET.front());
}

}  // namespace

LDBetteryManager::LDBetteryManager() {
    setCurrentTableIndex(2);
    ChessCountCurrent = 2;
    isOnline = false;
    setPercentRandom();
}

LDBetteryManager* LDBetteryManager::getInstance() {
    if (Instance == nullptr) {
        static LDBetteryManager instance;
        Instance = &instance;
        Current = firstBet();
        RuleCurrent = LDRuleEnum::INDIA;
        IsLoadingShow = false;
        IsWin = false;
    }
    return Instance;
}

int LDBetteryManager::getIndexCurrentBettery() {
    const auto& bets = LDConfig::GAMEPLAY::KEY_LIST_BET;
    for (std::size_t i = 0; i < bets.size(); ++i)
        if (std::stoll(bets[i]) == Current) return static_cast<int>(i);
    return -1;
}

void LDBetteryManager::setCurrentTableIndex(int index) {
    TableCurrent = index;
    LDTurnManager::getInstance()->setListPlayer(TableCurrent + 2);
    // A new seat count starts with full opponent pools.
    LDListChooseColorManager::getInstance()->resetListChooseColor();
}

void LDBetteryManager::setPercentRandom() {
    PercentRandom =
        PercentRandomFor(LDDataManager::getGameCount(), eng::Random::shared().range(10.0f, 50.0f));
}

float LDBetteryManager::PercentRandomFor(int finishedMatches, float drawn) {
    const float r =
        finishedMatches <= 9 ? 80.0f - 6.6666665f * static_cast<float>(finishedMatches) : drawn;
    return (r / 100.0f + 1.0f) * 0.16666666f;
}

}  // namespace TARN::LUDO
