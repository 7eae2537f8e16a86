/*
 * Keeps a label in step with the chosen table and token count by looking up its text on each
 * update.
 */
#include "match/LDTimePlayGuess.h"

#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

namespace TARN::LUDO {

void LDTimePlayGuess::awake() {
    if (TxtTimePlayGuess == nullptr) TxtTimePlayGuess = gameObject()->getOrAdd<eng::Text>();
}

void LDTimePlayGuess::update() {
    const auto& guesses = LDConfig::GAMEPLAY::KEY_LIST_TIME_GUESS;
    const auto table = static_cast<std::size_t>(LDBetteryManager::getCurrentTableIndex());
    const auto count = static_cast<std::size_t>(LDBetteryManager::getCurrentChessCount());
    // A negative index becomes huge as size_t, so this check catches it too and the label keeps
    // its last text.
    if (table >= guesses.size() || count >= guesses[table].size()) return;
    const std::string& guess = guesses[table][count];
    // Addresses are compared, not texts, which needs the entries to stay in place while the label
    // lives.
    if (&guess == shown_) return;
    shown_ = &guess;
    TxtTimePlayGuess->setText("Thời gian chơi trung bình: " + guess);
}

}  // namespace TARN::LUDO
