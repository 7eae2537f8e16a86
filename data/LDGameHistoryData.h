#pragma once

#include <string>
#include <vector>

#include "core/LDEnums.h"
#include "data/ChessSaveInfo.h"
#include "engine/JsonRecord.h"

namespace TARN::LUDO {

class LDGameLogicData;

// One remembered match that the person left before its end: the bet, when, whether the
// person was first, and every token and seat as its record text.
class LDGameHistoryData {
public:
    std::string Bettery;
    // "True" or "False".
    std::string IsUserWin;
    // Local date and time in the game's one form ("12/22/2026 6:04:55 PM").
    std::string TimeEnd;
    std::vector<std::string> ChessInfo;
    std::vector<std::string> ChessInfoList;
    std::vector<std::string> PlayerInfo;
    std::vector<std::string> PlayerInfoList;

    LDGameHistoryData() = default;
    // From the live records: the bet of the match settings and now; `playerTexts` in
    // finishing order, so the person won when the first one is the person's.
    LDGameHistoryData(std::vector<std::string> chessTexts, std::vector<std::string> playerTexts);
    // A saved match abandoned from the menu: always a loss, ended now.
    explicit LDGameHistoryData(const LDGameLogicData& saved);

    std::vector<ChessSaveInfo> getChessInfo() const;
    // The person's quadrant colour; RED without a person's seat.
    LDColorTableEnum getColorEnum() const;
    // The person's chips won as decimal text, "+" in front when above 0; empty without a
    // person's seat.
    std::string getChipInGame() const;
};

ENG_JSON_RECORD(LDGameHistoryData, Bettery, IsUserWin, TimeEnd, ChessInfo, ChessInfoList,
                PlayerInfo, PlayerInfoList)

// The stored history: each entry's complete JSON text, oldest first.
class LDQueueGameHistoryData {
public:
    std::vector<std::string> QueueHistory;

    LDQueueGameHistoryData() = default;
    explicit LDQueueGameHistoryData(const std::vector<LDGameHistoryData>& entries);
    // The entries parsed back, in stored order; a text that does not parse is left out.
    std::vector<LDGameHistoryData> getListHistory() const;
};

ENG_JSON_RECORD(LDQueueGameHistoryData, QueueHistory)

}  // namespace TARN::LUDO
