/*
 * Builds history entries from a live match or from a saved one, and packs a list of entries into
 * JSON texts and back. Tokens and seats stay as unparsed text inside an entry, so the getters
 * parse them again on each call. Colour and chips both come from the person's seat, found by
 * userSeat; the win flag is fixed when the entry is built.
 */
#include "data/LDGameHistoryData.h"

#include <optional>

#include "data/LDBetteryManager.h"
#include "data/LDGameLogicData.h"
#include "data/LDTimeManager.h"
#include "data/PlaySaveInfo.h"
#include "engine/Log.h"

namespace TARN::LUDO {

namespace {

// Gives the first text that parses and is marked isUser; a text that does not parse is passed
// over, so one damaged seat does not hide the person's.
std::optional<PlaySaveInfo> userSeat(const std::vector<std::string>& playerTexts) {
    for (const std::string& text : playerTexts) {
        PlaySaveInfo seat;
        if (eng::JsonRecord::read(text, seat) && seat.isUser) return seat;
    }
    return std::nullopt;
}

}  // namespace

// The vectors are copied into the first member of each pair and moved into the second. Members
// initialise in declaration order, so ChessInfo and PlayerInfo must stay declared before their
// List twins, or they would copy emptied vectors.
LDGameHistoryData::LDGameHistoryData(std::vector<std::string> chessTexts,
                                     std::vector<std::string> playerTexts)
    : Bettery(std::to_string(LDBetteryManager::getCurrentBettery())),
      TimeEnd(LDTimeManager::ToDateTimeText(LDTimeManager::Now())),
      ChessInfo(chessTexts),
      ChessInfoList(std::move(chessTexts)),
      PlayerInfo(playerTexts),
      PlayerInfoList(std::move(playerTexts)) {
    PlaySaveInfo first;
    const bool userFirst =
        !PlayerInfo.empty() && eng::JsonRecord::read(PlayerInfo.front(), first) && first.isUser;
    IsUserWin = userFirst ? "True" : "False";
}

LDGameHistoryData::LDGameHistoryData(const LDGameLogicData& saved)
    : Bettery(saved.Bettery),
      IsUserWin("False"),
      TimeEnd(LDTimeManager::ToDateTimeText(LDTimeManager::Now())),
      ChessInfo(saved.ChessInfo),
      PlayerInfo(saved.PlayerInfo) {}

std::vector<ChessSaveInfo> LDGameHistoryData::getChessInfo() const {
    std::vector<ChessSaveInfo> out;
    out.reserve(ChessInfo.size());
    // Pushes one record per text, so index i here still matches ChessInfo[i].
    for (const std::string& text : ChessInfo)
        out.push_back(eng::JsonRecord::readOr<ChessSaveInfo>(text));
    return out;
}

LDColorTableEnum LDGameHistoryData::getColorEnum() const {
    const auto seat = userSeat(PlayerInfo);
    return seat ? seat->ColorTableEnum : LDColorTableEnum::RED;
}

std::string LDGameHistoryData::getChipInGame() const {
    const auto seat = userSeat(PlayerInfo);
    if (!seat) return {};
    // 250 becomes "+250", while 0 stays "0".
    return (seat->ChipInGame > 0 ? "+" : "") + std::to_string(seat->ChipInGame);
}

LDQueueGameHistoryData::LDQueueGameHistoryData(const std::vector<LDGameHistoryData>& entries) {
    QueueHistory.reserve(entries.size());
    for (const LDGameHistoryData& entry : entries)
        QueueHistory.push_back(eng::JsonRecord::write(entry));
}

std::vector<LDGameHistoryData> LDQueueGameHistoryData::getListHistory() const {
    std::vector<LDGameHistoryData> out;
    out.reserve(QueueHistory.size());
    for (const std::string& text : QueueHistory) {
        LDGameHistoryData entry;
        if (eng::JsonRecord::read(text, entry))
            out.push_back(std::move(entry));
        else
            eng::Log::warning("history: an entry that does not parse is skipped");
    }
    return out;
}

}  // namespace TARN::LUDO
