#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/JsonRecord.h"

namespace TARN::LUDO {

// The match setups in most-recently-played order, each "tableIndex,chessCountIndex"
// (seats - 2, and the index into the token counts). Stored in the profile as JSON.
struct LDListGame {
    // A copy of ListGameList, refreshed after every change.
    std::vector<std::string> ListGame;
    std::vector<std::string> ListGameList;

    // The 15 setups: (2,2) first, then every other pair in ascending order.
    LDListGame();

    // The setups as (table index, chess-count index); an entry that is not two numbers
    // separated by "," is skipped.
    std::vector<std::pair<int, int>> getListGame() const;
    // Moves the setup to the front, removing its earlier place.
    void setGameRecently(int tableIndex, int chessCountIndex);
};
ENG_JSON_RECORD(LDListGame, ListGame, ListGameList)

}  // namespace TARN::LUDO
