/*
 * Chooses the board that fits the match and forwards the screen's buttons to it. On awake a stored
 * offline match first writes its table and token count into LDBetteryManager, and then the board
 * at the current table index is activated. Later calls look the board up again by that index and
 * do nothing when there is none.
 */
#include "match/LDGameController.h"

#include <charconv>
#include <optional>
#include <string>

#include "board/LDBoardLayout.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "data/LDGameLogicData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "match/LDGameLogicController.h"

namespace TARN::LUDO {

void LDGameController::awake() {
    LoadTable();
}

namespace {

// Accepts the text only as a whole number: "12" gives 12, while "", "12a" and a number too large
// for int give nothing. "-1" does parse, so the caller checks the range.
std::optional<int> parseIndex(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The table and token count of the saved match, so that its board is built to fit it; a
// saved match that cannot name them is deleted and a new match starts.
void takeSavedTable() {
    if (LDBetteryManager::getModeOnline() || !LDDataManager::isHasFileSaveGame()) return;
    // Only the table and token count are taken here; LDGameLogicController reads the save again
    // for the rest.
    const std::optional<LDGameLogicData> saved = LDDataManager::LoadGame();
    const std::optional<int> table = saved ? parseIndex(saved->TableIndex) : std::nullopt;
    const std::optional<int> count = saved ? parseIndex(saved->ChessCount) : std::nullopt;
    const int counts = static_cast<int>(LDConfig::GAMEPLAY::KEY_COUNT_CHESS.size());
    // The table index is the seat count less two, so table 2 asks for a 4-seat board. The empty
    // checks come first because the later tests read the values.
    if (!table || !count || *count < 0 || *count >= counts ||
        !LDBoardLayout::IsOffered(LDBetteryManager::getCurrentRule(), *table + 2)) {
        eng::Log::warning(
            "saved match: no table or token count of this rule set; it is deleted and a new "
            "match starts");
        LDDataManager::deleteFileSaveGame();
        return;
    }
    // Set only once both values have passed, so a rejected save changes neither setting.
    LDBetteryManager::setCurrentTableIndex(*table);
    LDBetteryManager::setCurrentChessCount(*count);
}

}  // namespace

void LDGameController::LoadTable() {
    // Has to run before the index is read, since it may change it.
    takeSavedTable();
    const int table = LDBetteryManager::getCurrentTableIndex();
    for (std::size_t i = 0; i < Boards.size(); ++i)
        if (Boards[i] != nullptr) Boards[i]->setActive(static_cast<int>(i) == table);
}

LDGameLogicController* LDGameController::GetGameLogicController() const {
    const int table = LDBetteryManager::getCurrentTableIndex();
    // An index outside the list or a table without a board gives null, which the button handlers
    // treat as nothing to do.
    if (table < 0 || table >= static_cast<int>(Boards.size()) || Boards[table] == nullptr)
        return nullptr;
    return Boards[table]->get<LDGameLogicController>();
}

void LDGameController::PlayerClick() {
    if (LDGameLogicController* game = GetGameLogicController()) game->PlayClick();
}

void LDGameController::ExitGame() {
    if (LDGameLogicController* game = GetGameLogicController()) game->ExitGame();
}

}  // namespace TARN::LUDO
