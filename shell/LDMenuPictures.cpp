/*
 * Spells the asset names of menu pictures from a number, a rule set or a colour; the names must
 * match those in the bundles.
 */
#include "shell/LDMenuPictures.h"

#include "core/EnumNames.h"

namespace TARN::LUDO {

std::string LDMenuPictures::SetupButton(int n) {
    return "menu/setup_" + std::to_string(n);
}

std::string LDMenuPictures::SeatCount(LDRuleEnum rule, int tableIndex) {
    // The index counts from two seats, so 0 ends in "_2" and 2 in "_4".
    return "menu/seats_" + std::string(EnumName(rule)) + "_" + std::to_string(tableIndex + 2);
}

std::string LDMenuPictures::Token(LDRuleEnum rule, LDColorTableEnum color) {
    const char* family = rule == LDRuleEnum::CHINA     ? "china"
                         : rule == LDRuleEnum::GERMANY ? "germany"
                                                       : "india";
    // The colour goes in as its enum number.
    return std::string("token/") + family + "/" + std::to_string(static_cast<int>(color));
}

std::string LDMenuPictures::PlayModeBackdrop(int index) {
    return index == 0 ? "menu/label_play" : "menu/label_continue";
}

}  // namespace TARN::LUDO
