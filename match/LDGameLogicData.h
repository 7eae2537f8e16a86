#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JsonRecord.h"
#include "match/ChessSaveInfo.h"
#include "match/PlaySaveInfo.h"

namespace TARN::LUDO {

class LDChessboardController;
class LDChessManager;
class LDGameLogicController;
class LDPlayerManager;

// The snapshot of a match: the settings as decimal texts, and every token and seat as the
// JSON text of its record. Saved offline matches and the online room's copy are this text,
// read by other devices too, so its members and their order never change.
class LDGameLogicData {
public:
    std::string ChessCount;
    std::string TableIndex;
    std::string TurnIndex;
    std::string Bettery;
    std::string TimePlay;
    std::vector<std::string> ChessInfo = std::vector<std::string>(8);
    std::vector<std::string> ChessInfoList;
    std::vector<std::string> PlayerInfo = std::vector<std::string>(2);
    std::vector<std::string> PlayerInfoList;

    // Empty, for the reader.
    LDGameLogicData() = default;
    // The snapshot of a running match: its settings, every token of its board in the board's
    // order and every seat in the controller's seat order.
    explicit LDGameLogicData(const LDGameLogicController& gameLogicController);

    // The settings members from the match settings, the turn order and the match clock.
    void SetSettings();
    // The token texts, in the board's token order; ChessInfo is a copy of ChessInfoList.
    void SetChess(const std::vector<LDChessManager*>& chessManagers);

    // A token's record text: IndexMP, HouseIndex, ColorEnum, ColorTable, StateEnum, Index,
    // CountWalk.
    static std::string ChessText(const LDChessManager& chessManager);
    static void AppendChessText(std::string& out, const LDChessManager& chessManager);
    // A seat's record text: all fourteen members of the seat record, in their order.
    static std::string PlayerText(const LDPlayerManager& playerManager);
    // The seat texts, in the given order; PlayerInfo is a copy of PlayerInfoList.
    void SetPlayers(const std::vector<const LDPlayerManager*>& playerManagers);

    // The embedded texts parsed; a text that does not parse gives a default record.
    std::vector<PlaySaveInfo> getPlayerInfo() const;
    std::vector<ChessSaveInfo> getChessInfo() const;
    // The same, false when any text does not parse.
    bool ReadPlayerInfo(std::vector<PlaySaveInfo>& out) const;
    bool ReadChessInfo(std::vector<ChessSaveInfo>& out) const;

    // The current colour named by TurnIndex: a member name or number; PLAYER_0 otherwise.
    LDTurnEnum getTurn() const;

    std::string ToJson() const;
    static std::optional<LDGameLogicData> Parse(std::string_view text);

    // Why this snapshot cannot be resumed on a board with this token list and this many
    // seats, under the current match settings; empty when it fits.
    std::string CheckFits(const LDChessboardController& board, std::size_t seats) const;
};

ENG_JSON_RECORD(LDGameLogicData, ChessCount, TableIndex, TurnIndex, Bettery, TimePlay, ChessInfo,
                ChessInfoList, PlayerInfo, PlayerInfoList)

}  // namespace TARN::LUDO
