#pragma once

#include <cstdint>
#include <string>

#include "engine/Context.h"

namespace TARN::LUDO {

class AnalyticsService;

// The game's counting events: matches started and their seat count, matches per start
// of the app, the person's wins and losses, turns per match and lucky-wheel spins. Events
// go to the service only once it reported ready and while the player's analytics setting
// is on; before that they are dropped, not queued.
class LDAnalytics {
public:
    static constexpr const char* KEY_TURN_PLAY_GAME = "KEY_TURN_PLAY_GAME_FIRE_BASE";
    static constexpr const char* KEY_ONE_A_PLAY_GAME = "KEY_ONE_A_PLAY_GAME_FIRE_BASE";
    // The player's setting; analytics are on unless it holds 0.
    static constexpr const char* KEY_ANALYTICS_ENABLED = "KEY_ANALYTICS_ENABLED";

    // The game's analytics, one per game context.
    static LDAnalytics& Instance();

    // Starts the readiness check of the service (not owned; nullptr: no analytics).
    void Init(AnalyticsService* service);
    bool IsReady() const { return _isReady; }

    static bool IsEnabledBySetting();
    // Turning it off also stops the collection of the running service.
    void SetEnabledBySetting(bool enabled);

    void OnEventCountPlayerStartGame(std::int32_t countPlayer);
    void OnEventSpin(std::int32_t valToSum);
    void OnEventCountPlayWhenOpenGame(std::int32_t countPlay);
    void OnEventWhenWin(std::int32_t countWin);
    void OnEventWhenLost(std::int32_t countLost);
    void OnEventCountTurnPlayGame(std::int32_t countTurn);

    static void SetTurnPlayGame(std::int32_t count);
    static std::int32_t GetTurnPlayGame();
    static void SetOneAPlayGame(std::int32_t count);
    static std::int32_t GetOneAPlayGame();

    // A match screen starts: the turns of an earlier unfinished match, then the seats
    // (not for a resumed match), and the match count in every case.
    void OnMatchStarted(std::int32_t seats, bool resumed);
    // A turn starts in a match.
    void OnTurnStarted();
    // The person's result: a loss when paid less than the bet; then the match's turns.
    void OnResultSettled(std::int64_t chipsPaid, std::int64_t bet);

private:
    friend class eng::Context;
    LDAnalytics() = default;
    void send(const char* name, const char* parameter, std::int32_t value);
    void reportTurns();

    AnalyticsService* service_ = nullptr;
    bool _isReady = false;
};

}  // namespace TARN::LUDO
