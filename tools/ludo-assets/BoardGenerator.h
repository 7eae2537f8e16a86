#pragma once

#include <nlohmann/json.hpp>

#include "core/LDEnums.h"

namespace ludo_assets {

// Screen objects computed from the game's board layouts, so that cells stand exactly where
// the rules put them.
class BoardGenerator {
public:
    // Width and height, in logical pixels, that a board's cells fill.
    static constexpr double kBoardPixels = 700;

    // "ChessboardRoot": scaled so one layout unit (a track cell) is a fixed number of
    // pixels, holding Track/IndexN, Lanes/LaneS/IndexN, Houses/HouseS/SlotN and the empty
    // ChessContainer the tokens go into.
    static nlohmann::ordered_json board(TARN::LUDO::LDRuleEnum rule, int seats);
    // Where seat i's panel sits on the canvas: above or below the board, towards the
    // seat's side.
    static nlohmann::ordered_json seatPosition(int seat, int seats);
};

}  // namespace ludo_assets
