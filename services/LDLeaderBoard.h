#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/backend/BackendTypes.h"

namespace TARN::LUDO {

// A balance as a backend statistic, which holds 32-bit values: clamped to 0..INT32_MAX.
std::int32_t ClampStatistic(std::int64_t value);

// The "GOLD" leaderboard of the highest chip count ever held, kept by the backend as a
// statistic of that name. Every call goes through the running cloud manager and does
// nothing while it is not logged in.
class LDLeaderBoard {
public:
    static constexpr const char* GOLD = "GOLD";
    static constexpr int kTopSize = 20;
    // How far down the board the player's own place is looked for.
    static constexpr int kRankSearchSize = 100;

    // Submits the highest chip count ever held.
    static void InitGame();
    static void OnSumbmitHightScoreGold(std::int64_t score);

    // The first kTopSize places and the player's own place among the first
    // kRankSearchSize (-1 when further down or not ranked).
    struct Standing {
        std::vector<ludo::backend::LeaderboardEntry> top;
        std::int64_t ownPosition = -1;
        std::int64_t ownValue = 0;
    };
    // Submits the highest chip count, then reads the board; nothing arrives on an error.
    static void Init(std::function<void(const Standing&)> done);
};

// A second statistic, "PlayerHightGem", always submitted as 50.
class LDLeaderBoardCloud {
public:
    static constexpr const char* kStatistic = "PlayerHightGem";
    static void SetStats();
    static void GetLeaderboarder(
        std::function<void(const std::vector<ludo::backend::LeaderboardEntry>&)> done);
};

}  // namespace TARN::LUDO
