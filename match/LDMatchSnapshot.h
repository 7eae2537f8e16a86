#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/LDGameHistoryData.h"
#include "data/LDGameLogicData.h"

namespace TARN::LUDO {

class LDChessboardController;
class LDChessManager;
class LDGameLogicController;
class LDPlayerController;
class LDPlayerManager;

// Turns a running match into its stored records and the stored records back into board
// tokens and seat records; the records themselves are plain data of the profile.
class LDMatchSnapshot {
public:
    // The snapshot of a running match: its settings, every token of its board in the board's
    // order and every seat in the controller's seat order.
    static LDGameLogicData Of(const LDGameLogicController& gameLogicController);
    // A match the person leaves: every token of its board, the seats in finishing order.
    static LDGameHistoryData HistoryOf(const LDGameLogicController& gameLogicController,
                                       const std::vector<LDPlayerController*>& playerControllers);

    // The settings members from the match settings, the turn order and the match clock.
    static void SetSettings(LDGameLogicData& data);
    // The token texts, in the board's token order; ChessInfo is a copy of ChessInfoList.
    static void SetChess(LDGameLogicData& data, const std::vector<LDChessManager*>& chessManagers);
    // The seat texts, in the given order; PlayerInfo is a copy of PlayerInfoList.
    static void SetPlayers(LDGameLogicData& data,
                           const std::vector<const LDPlayerManager*>& playerManagers);

    // A token's record text: IndexMP, HouseIndex, ColorEnum, ColorTable, StateEnum, Index,
    // CountWalk.
    static std::string ChessText(const LDChessManager& chessManager);
    static void AppendChessText(std::string& out, const LDChessManager& chessManager);
    // A seat's record text: all fourteen members of the seat record, in their order.
    static std::string PlayerText(const LDPlayerManager& playerManager);

    // A detached token record with the saved members and everything else zero.
    static LDChessManager ToLDChessManager(const ChessSaveInfo& saved);
    // Copies the five saved members onto a token of the board.
    static void CopyTo(const ChessSaveInfo& saved, LDChessManager& chessManager);
    // An empty seat record with the saved members copied (the external avatar empty and the
    // offline counters at 0).
    static LDPlayerManager ToLDPlayerManager(const PlaySaveInfo& saved);

    // Why this snapshot cannot be resumed on a board with this token list and this many
    // seats, under the current match settings; empty when it fits.
    static std::string CheckFits(const LDGameLogicData& data, const LDChessboardController& board,
                                 std::size_t seats);
};

}  // namespace TARN::LUDO
