#pragma once

#include <string>

#include "core/LDEnums.h"

namespace TARN::LUDO {

// The names of the menu's pictures that code picks at run time.
struct LDMenuPictures {
    // Setup button backdrop number n (1..3).
    static std::string SetupButton(int n);
    // The seat-count badge of a rule set's row.
    static std::string SeatCount(LDRuleEnum rule, int tableIndex);
    // The person's token on the setup buttons.
    static std::string Token(LDRuleEnum rule, LDColorTableEnum color);
    // The label backdrops of the last-setup button: 0 "Play", 1 "Continue".
    static std::string PlayModeBackdrop(int index);
};

}  // namespace TARN::LUDO
