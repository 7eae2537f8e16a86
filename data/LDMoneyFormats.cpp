#include "data/LDMoneyFormats.h"

namespace TARN::LUDO {

std::string LDMoneyFormats::MoneyFormat(std::int64_t amount) {
    // Through the unsigned magnitude, so the most negative amount formats too.
    const bool negative = amount < 0;
    std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(amount)
                                       : static_cast<std::uint64_t>(amount);
    const std::string digits = std::to_string(magnitude);
    std::string text = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += '.';
        text += digits[i];
    }
    return text;
}

}  // namespace TARN::LUDO
