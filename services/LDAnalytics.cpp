/*
 * Turns moments of a match into counting events and sends them to the analytics service while it
 * is ready. Init asks the service whether it is available, and the answer sets _isReady, which
 * send checks for each event. The turn count lives in IOManager rather than in the object, so it
 * outlasts a restart in the middle of a match. It grows with OnTurnStarted and is sent and zeroed
 * by reportTurns.
 */
#include "services/LDAnalytics.h"

#include "data/IOManager.h"
#include "services/AnalyticsService.h"

namespace TARN::LUDO {

using CORE::IOManager;

LDAnalytics& LDAnalytics::Instance() {
    return eng::Context::current().get<LDAnalytics>();
}

void LDAnalytics::Init(AnalyticsService* service) {
    service_ = service;
    _isReady = false;
    if (service_ == nullptr) return;
    service_->checkDependencies([this, service](bool available) {
        // The answer may come after another Init has replaced the service; such a late answer is
        // ignored.
        if (service_ != service || !available) return;
        // Read when the answer comes, so a setting changed during the check still counts.
        const bool on = IsEnabledBySetting();
        service_->setCollectionEnabled(on);
        _isReady = on;
    });
}

bool LDAnalytics::IsEnabledBySetting() {
    return IOManager::Instance().GetInt(KEY_ANALYTICS_ENABLED, 1) != 0;
}

void LDAnalytics::SetEnabledBySetting(bool enabled) {
    IOManager::Instance().Set(KEY_ANALYTICS_ENABLED, enabled ? 1 : 0, true);
    if (service_ == nullptr) return;
    if (!enabled) {
        service_->setCollectionEnabled(false);
        _isReady = false;
    } else {
        // Runs the whole check again, so events are dropped until the service answers.
        Init(service_);
    }
}

void LDAnalytics::send(const char* name, const char* parameter, std::int32_t value) {
    if (_isReady && service_ != nullptr) service_->logEvent(name, parameter, value);
}

void LDAnalytics::OnEventCountPlayerStartGame(std::int32_t countPlayer) {
    send("COUNT PLAYER", "COUNT PLAYER WHEN START GAME", countPlayer);
}
void LDAnalytics::OnEventSpin(std::int32_t valToSum) {
    send("COUNT SPIN AROUND", "COUNT SPIN AROUND IN GAME", valToSum);
}
void LDAnalytics::OnEventCountPlayWhenOpenGame(std::int32_t countPlay) {
    send("COUNT PLAY GAME", "COUNT PLAYING GAME IN ONE START", countPlay);
}
void LDAnalytics::OnEventWhenWin(std::int32_t countWin) {
    send("NUMBER WIN GAME", "WINER GAME", countWin);
}
void LDAnalytics::OnEventWhenLost(std::int32_t countLost) {
    send("NUMBER LOSS GAME", "LOSS GAME", countLost);
}
void LDAnalytics::OnEventCountTurnPlayGame(std::int32_t countTurn) {
    send("COUNT TURN", "COUNT TURN IN PLAYING GAME", countTurn);
}

void LDAnalytics::SetTurnPlayGame(std::int32_t count) {
    IOManager::Instance().Set(KEY_TURN_PLAY_GAME, count, true);
}
std::int32_t LDAnalytics::GetTurnPlayGame() {
    return IOManager::Instance().GetInt(KEY_TURN_PLAY_GAME, 0);
}
void LDAnalytics::SetOneAPlayGame(std::int32_t count) {
    IOManager::Instance().Set(KEY_ONE_A_PLAY_GAME, count, true);
}
std::int32_t LDAnalytics::GetOneAPlayGame() {
    return IOManager::Instance().GetInt(KEY_ONE_A_PLAY_GAME, 0);
}

void LDAnalytics::reportTurns() {
    // Counts of 0 and 1 are not sent: a stored 7 sends 7, a stored 1 sends nothing. Both end at 0.
    if (GetTurnPlayGame() > 1) OnEventCountTurnPlayGame(GetTurnPlayGame());
    SetTurnPlayGame(0);
}

void LDAnalytics::OnMatchStarted(std::int32_t seats, bool resumed) {
    // A resumed match keeps its turn count, because its turns are still being added up.
    if (!resumed) {
        reportTurns();
        OnEventCountPlayerStartGame(seats);
    }
    OnEventCountPlayWhenOpenGame(1);
}

void LDAnalytics::OnTurnStarted() {
    // Saved with the profile's next save, not once a turn.
    IOManager::Instance().Set(KEY_TURN_PLAY_GAME, GetTurnPlayGame() + 1);
}

void LDAnalytics::OnResultSettled(std::int64_t chipsPaid, std::int64_t bet) {
    // Being paid exactly the bet counts as a win: with a bet of 100, 100 is a win and 99 a loss.
    if (chipsPaid < bet)
        OnEventWhenLost(1);
    else
        OnEventWhenWin(1);
    reportTurns();
}

}  // namespace TARN::LUDO
