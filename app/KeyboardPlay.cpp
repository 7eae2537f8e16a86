/*
 * Lets the person take a turn with keys, by clicking the same dice and token buttons the pointer
 * would. Each key press asks the runtime afresh which tokens can be moved, and digits, arrows and
 * Enter all work on that one ordered list. Only the arrow selection is remembered between keys,
 * and it counts just as long as its token is still on offer.
 */
#include "app/KeyboardPlay.h"

#include <algorithm>

#include "board/LDChessController.h"
#include "board/LDChessManager.h"
#include "board/LDDiceController.h"
#include "engine/Button.h"
#include "engine/Runtime.h"

namespace app {

using TARN::LUDO::LDChessController;

// Sorting by house index keeps digit 1 on the same token for as long as the offer stands, whatever
// order the runtime finds them in.
std::vector<LDChessController*> KeyboardPlay::offered() const {
    std::vector<LDChessController*> tokens;
    for (LDChessController* token : runtime_.findObjectsOfType<LDChessController>()) {
        if (token->ButtonInteractable && token->CanRunMove()) tokens.push_back(token);
    }
    std::sort(tokens.begin(), tokens.end(), [](const auto* a, const auto* b) {
        return a->ChessManager->HouseIndex < b->ChessManager->HouseIndex;
    });
    return tokens;
}

// The remembered token is checked against the current offer, so a selection left from an earlier
// turn shows no ring.
const eng::GameObject* KeyboardPlay::selected() const {
    LDChessController* token = selected_.get();
    if (token == nullptr) return nullptr;
    const auto tokens = offered();
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end() ? token->gameObject()
                                                                          : nullptr;
}

bool KeyboardPlay::throwDice() {
    for (auto* dice : runtime_.findObjectsOfType<TARN::LUDO::LDDiceController>()) {
        // A dice that is disabled or refuses the click is passed over, and the search stops at the
        // first one that accepts.
        if (dice->This != nullptr && dice->This->interactable() && dice->This->click()) return true;
    }
    return false;
}

void KeyboardPlay::pick(LDChessController& token) {
    // Through the token's own tap area when it has one, as a click would.
    if (token.button != nullptr)
        token.button->click();
    else
        token.OnClick();
}

bool KeyboardPlay::handle(const KeyPress& press) {
    const auto tokens = offered();
    if (press.key == Key::Digit) {
        // With 3 tokens on offer, 1 to 3 pick and 4 is left for others to use.
        if (press.digit < 1 || press.digit > static_cast<int>(tokens.size())) return false;
        pick(*tokens[static_cast<std::size_t>(press.digit - 1)]);
        return true;
    }
    if (press.key == Key::Left || press.key == Key::Right || press.key == Key::Up ||
        press.key == Key::Down) {
        if (tokens.empty()) return false;
        auto at = std::find(tokens.begin(), tokens.end(), selected_.get());
        const auto n = static_cast<std::ptrdiff_t>(tokens.size());
        const bool back = press.key == Key::Left || press.key == Key::Up;
        // Without a valid selection, Right or Down lands on the first token and Left or Up on the
        // last, since the step from -1 or 0 is wrapped round n.
        std::ptrdiff_t i = at == tokens.end() ? (back ? 0 : -1) : at - tokens.begin();
        i = ((i + (back ? -1 : 1)) % n + n) % n;
        selected_ = tokens[static_cast<std::size_t>(i)];
        return true;
    }
    if (press.key == Key::Enter || press.key == Key::Space) {
        if (LDChessController* token = selected_.get();
            token != nullptr && std::find(tokens.begin(), tokens.end(), token) != tokens.end()) {
            // The selection is dropped before the pick, because the click may start the move and
            // change the offer.
            selected_.reset();
            pick(*token);
            return true;
        }
        // A lone token needs no selection, but only Enter picks it; Space goes on to the dice.
        if (tokens.size() == 1 && press.key == Key::Enter) {
            pick(*tokens.front());
            return true;
        }
        return throwDice();
    }
    return false;
}

}  // namespace app
