/*
 * Turns an index into the configured bet list into an amount, which feeds the label, the
 * affordability state and the stored bet.
 */
#include "shell/LDButtonChangeBetController.h"

#include <string>

#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "data/LDMoneyFormats.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

namespace TARN::LUDO {

std::int64_t LDButtonChangeBetController::Amount() const {
    // The list holds text, so it is parsed on each call; at() throws for an index outside the
    // list.
    return std::stoll(LDConfig::GAMEPLAY::KEY_LIST_BET.at(static_cast<std::size_t>(BetIndex)));
}

bool LDButtonChangeBetController::IsAffordable() const {
    // Index 0 passes before the chips are read, so even an empty balance leaves one bet open.
    return BetIndex == 0 || LDDataManager::getPlayerChip() >= Amount();
}

void LDButtonChangeBetController::Refresh() {
    if (Label != nullptr) Label->setText(LDMoneyFormats::MoneyFormat(Amount()));
    const bool affordable = IsAffordable();
    if (Button != nullptr) Button->setInteractable(affordable);
    if (Gray != nullptr) Gray->setActive(!affordable);
    LDChoiceButton::Refresh();
}

bool LDButtonChangeBetController::IsChosen() const {
    return LDBetteryManager::getCurrentBettery() == Amount();
}

void LDButtonChangeBetController::Choose() {
    LDBetteryManager::setCurrentBettery(Amount());
}

}  // namespace TARN::LUDO
