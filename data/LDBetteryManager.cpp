/*
 * Keeps the match settings in static values, one set per game context. getInstance fetches the
 * settings object on first use and then sets the bet, rule and flags; the constructor sets table,
 * token count and online flag and draws the lucky-throw chance from the number of finished
 * matches.
 */
#include "data/LDBetteryManager.h"

#include <string>

#include "core/LDConfig.h"
#include "data/LDDataManager.h"
#include "engine/Random.h"

namespace TARN::LUDO {

namespace {

std::int64_t firstBet() {
    // The bet list must not be empty and its first text must be a number, or std::stoll throws.
    return std::stoll(LDConfig::GAMEPLAY::KEY_LIST_BET.front());
}

// The compiled-in configuration sits below the match settings and reads the rule from
// here. Installed with this file, which every program that can change the rule links.
[[maybe_unused]] const bool ruleInstalled =
    (LDConfig::CurrentRule = &LDBetteryManager::getCurrentRule, true);

}  // namespace

LDBetteryManager::LDBetteryManager() {
    setCurrentTableIndex(2);
    ChessCountCurrent = 2;
    isOnline = false;
    setPercentRandom();
}

LDBetteryManager* LDBetteryManager::getInstance() {
    if (Instance == nullptr) {
        Instance = &eng::Context::current().get<LDBetteryManager>();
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

void LDBetteryManager::setCurrentRule(LDRuleEnum rule) {
    RuleCurrent = rule;
}

void LDBetteryManager::setCurrentTableIndex(int index) {
    TableCurrent = index;
    // Null until the match layer installs it; the index is stored before the call.
    if (TableIndexChanged != nullptr) TableIndexChanged(TableCurrent);
}

void LDBetteryManager::setPercentRandom() {
    PercentRandom =
        PercentRandomFor(LDDataManager::getGameCount(), eng::Random::shared().range(10.0f, 50.0f));
}

float LDBetteryManager::PercentRandomFor(int finishedMatches, float drawn) {
    // No finished match: r = 80, chance 1.8 / 6 = 0.3. Nine: r = 20, chance 0.2. Later, a draw of
    // 50 gives 0.25.
    const float r =
        finishedMatches <= 9 ? 80.0f - 6.6666665f * static_cast<float>(finishedMatches) : drawn;
    return (r / 100.0f + 1.0f) * 0.16666666f;
}

}  // namespace TARN::LUDO
