#pragma once

#include <cstdint>
#include <string>

namespace TARN::LUDO {

struct LDMoneyFormats {
    // Decimal digits with "." between groups of three from the right: 1234567 -> "1.234.567".
    // A negative amount keeps its sign in front: -1500 -> "-1.500".
    static std::string MoneyFormat(std::int64_t amount);
};

}  // namespace TARN::LUDO
