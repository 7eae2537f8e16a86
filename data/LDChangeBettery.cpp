/*
 * Refreshes the bet label on every update and steps the bet along the configured list. The bet
 * itself lives in LDBetteryManager, so this object holds only its label.
 */
#include "data/LDChangeBettery.h"

#include <string>

#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/GameObject.h"

namespace TARN::LUDO {

void LDChangeBettery::awake() {
    if (!TxtBettery) TxtBettery = gameObject()->get<eng::Text>();
}

void LDChangeBettery::update() {
    if (TxtBettery) TxtBettery->setText(std::to_string(LDBetteryManager::getCurrentBettery()));
}

void LDChangeBettery::AddBet() {
    const auto& bets = LDConfig::GAMEPLAY::KEY_LIST_BET;
    // A bet outside the list has position -1, so it steps up to the first entry.
    const std::size_t next =
        static_cast<std::size_t>(LDBetteryManager::getIndexCurrentBettery() + 1);
    if (next >= bets.size()) return;
    const std::int64_t bet = std::stoll(bets[next]);
    // With too few chips the bet stays as it is.
    if (LDDataManager::getPlayerChip() >= bet) LDBetteryManager::setCurrentBettery(bet);
}

void LDChangeBettery::SubBet() {
    const int index = LDBetteryManager::getIndexCurrentBettery();
    // Neither the first entry (0) nor an unlisted bet (-1) steps down.
    if (index >= 1)
        LDBetteryManager::setCurrentBettery(
            std::stoll(LDConfig::GAMEPLAY::KEY_LIST_BET[index - 1]));
}

}  // namespace TARN::LUDO
