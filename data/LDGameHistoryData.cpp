#include "data/LDGameHistoryData.h"

#include <optional>

#include "board/LDChessboardController.h"
#include "data/LDBetteryManager.h"
#include "data/LDTimeManager.h"
#include "engine/Log.h"
#include "match/LDGameLogicController.h"
#include "match/LDGameLogicData.h"
#include "match/LDPlayerController.h"
#include "match/PlaySaveInfo.h"

namespace TARN::LUDO {

namespace {

std::optional<PlaySaveInfo> userSeat(const std::vector<std::string>& playerTexts) {
    for (const std::string& text : playerTexts) {
        PlaySaveInfo seat;
        if (eng::JsonRecord::read(text, seat) && seat.isUser) return seat;
    }
    return std::nullopt;
}

}  // namespace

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

namespace {

std::vector<std::string> chessTexts(const LDGameLogicController& gameLogicController) {
    std::vector<std::string> texts;
    if (gameLogicController.ChessboardController == nullptr) return texts;
    for (const LDChessManager* chess : gameLogicController.ChessboardController->ReturnListChess())
        texts.push_back(LDGameLogicData::ChessText(*chess));
    return texts;
}

std::vector<std::string> playerTexts(const std::vector<LDPlayerController*>& playerControllers) {
    std::vector<std::string> texts;
    for (const LDPlayerController* seat : playerControllers)
        texts.push_back(LDGameLogicData::PlayerText(seat->PlayerManager));
    return texts;
}

}  // namespace

LDGameHistoryData::LDGameHistoryData(const LDGameLogicController& gameLogicController,
                                     const std::vector<LDPlayerController*>& playerControllers)
    : LDGameHistoryData(chessTexts(gameLogicController), playerTexts(playerControllers)) {}

LDGameHistoryData::LDGameHistoryData(const LDGameLogicData& saved)
    : Bettery(saved.Bettery),
      IsUserWin("False"),
      TimeEnd(LDTimeManager::ToDateTimeText(LDTimeManager::Now())),
      ChessInfo(saved.ChessInfo),
      PlayerInfo(saved.PlayerInfo) {}

std::vector<ChessSaveInfo> LDGameHistoryData::getChessInfo() const {
    std::vector<ChessSaveInfo> out;
    out.reserve(ChessInfo.size());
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
