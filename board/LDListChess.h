#pragma once

#include <vector>

namespace TARN::LUDO {

class LDChessManager;

// One seat's tokens in house-slot order.
struct LDListChess {
    std::vector<LDChessManager*> List;
};

}  // namespace TARN::LUDO
