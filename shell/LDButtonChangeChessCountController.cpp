/*
 * Shows the token count found at the button's index, while the match setting is compared and
 * stored as that index, not as the count.
 */
#include "shell/LDButtonChangeChessCountController.h"

#include <string>

#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "engine/Text.h"

namespace TARN::LUDO {

void LDButtonChangeChessCountController::Refresh() {
    // at() throws when the index lies outside the list.
    if (Label != nullptr)
        Label->setText(std::to_string(
            LDConfig::GAMEPLAY::KEY_COUNT_CHESS.at(static_cast<std::size_t>(ChessCountIndex))));
    LDChoiceButton::Refresh();
}

bool LDButtonChangeChessCountController::IsChosen() const {
    return LDBetteryManager::getCurrentChessCount() == ChessCountIndex;
}

void LDButtonChangeChessCountController::Choose() {
    LDBetteryManager::setCurrentChessCount(ChessCountIndex);
}

}  // namespace TARN::LUDO
