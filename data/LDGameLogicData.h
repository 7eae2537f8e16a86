#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ChessSaveInfo.h"
#include "data/PlaySaveInfo.h"
#include "engine/JsonRecord.h"

namespace TARN::LUDO {

// The snapshot of a match: the settings as decimal texts, and every token and seat as the
// JSON text of its record; LDMatchSnapshot builds it from a running match. Saved offline
// matches and the online room's copy are this text, read by other devices too, so its
// members and their order never change.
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
};

ENG_JSON_RECORD(LDGameLogicData, ChessCount, TableIndex, TurnIndex, Bettery, TimePlay, ChessInfo,
                ChessInfoList, PlayerInfo, PlayerInfoList)

}  // namespace TARN::LUDO
