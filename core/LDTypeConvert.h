#pragma once

#include "core/LDEnums.h"

namespace TARN::LUDO {

// Dice face numbers to and from their flag.
struct LDTypeConvert {
    // 1..6 to _ONE.._SIX; anything else to Unknown.
    static LDType ConvertToType(int face);
    // The six face flags back to 1..6; Unknown and any other value to -1.
    static int ConvertFromType(LDType type);
};

}  // namespace TARN::LUDO
