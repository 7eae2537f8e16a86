/*
 * Turns a dice face into the flag with that bit set (face 3 gives 8) and finds it back by trial.
 */
#include "core/LDTypeConvert.h"

namespace TARN::LUDO {

LDType LDTypeConvert::ConvertToType(int face) {
    if (face < 1 || face > 6) return LDType::Unknown;
    return static_cast<LDType>(std::uint64_t{1} << face);
}

int LDTypeConvert::ConvertFromType(LDType type) {
    for (int face = 1; face <= 6; ++face)
        if (type == ConvertToType(face)) return face;
    return -1;
}

}  // namespace TARN::LUDO
