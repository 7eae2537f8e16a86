#pragma once

#include <cstdint>

#include "core/LDEnums.h"
#include "engine/Context.h"

namespace TARN::LUDO {

// The settings of the match being set up or played, shared by the whole run: rule set,
// table index (seats - 2), token-count index, bet, online flag, last result and the
// person's lucky-throw chance.
class LDBetteryManager {
public:
    // Runs the one-time initialisation (four seats, four tokens, the default bet).
    static LDBetteryManager* getInstance();

    static std::int64_t getCurrentBettery() { return Current; }
    static void setCurrentBettery(std::int64_t bet) { Current = bet; }
    // Position of the bet in the bet list, comparing numbers; -1 when it is not listed.
    static int getIndexCurrentBettery();
    static LDRuleEnum getCurrentRule() { return RuleCurrent; }
    static void setCurrentRule(LDRuleEnum rule);
    static int getCurrentTableIndex() { return TableCurrent; }
    // Also tells TableIndexChanged, which seats the turn order for index + 2 players and
    // refills the opponent pools.
    static void setCurrentTableIndex(int index);
    static int getCurrentChessCount() { return ChessCountCurrent; }
    static void setCurrentChessCount(int index) { ChessCountCurrent = index; }
    static bool getModeOnline() { return isOnline; }
    static void setModeOnline(bool flag) { isOnline = flag; }
    static void setLoadingShow(bool flag) { IsLoadingShow = flag; }
    static bool getIsWin() { return IsWin; }
    static void setIsWin(bool flag) { IsWin = flag; }
    static float getPercentRandom() { return PercentRandom; }
    // Draws PercentRandom for the number of matches finished so far (profile counter).
    static void setPercentRandom();

    // The lucky-throw chance after `finishedMatches` matches: it falls from 0.3 to 0.2 over
    // the first ten, then follows `drawn`, a uniform draw from 10 to 50.
    static float PercentRandomFor(int finishedMatches, float drawn);

    // Installed by the match layer, which owns the turn order and the opponent pools.
    static inline void (*TableIndexChanged)(int tableIndex) = nullptr;

    // Each game context holds its own settings.
    static inline eng::PerGame<LDBetteryManager*> Instance{nullptr};
    static inline eng::PerGame<std::int64_t> Current{50};
    static inline eng::PerGame<bool> isOnline{false};
    static inline eng::PerGame<bool> IsLoadingShow{false};
    static inline eng::PerGame<bool> IsWin{false};
    static inline eng::PerGame<LDRuleEnum> RuleCurrent{LDRuleEnum::INDIA};
    static inline eng::PerGame<int> TableCurrent{2};
    static inline eng::PerGame<int> ChessCountCurrent{2};
    static inline eng::PerGame<float> PercentRandom{0};

private:
    friend class eng::Context;
    LDBetteryManager();
};

}  // namespace TARN::LUDO
