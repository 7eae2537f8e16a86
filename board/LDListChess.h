#pragma once

#include <vector>

namespace TARN::LUDO {

class LDChessManager;

// One seat's tokens in house-slot order.
struct LDListChess {
    // Records of the board that holds this list; they live as long as it does.
    std::vector<LDChessManager*> List;
};

}  // namespace TARN::LUDO
