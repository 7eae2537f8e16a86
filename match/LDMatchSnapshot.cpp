/*
 * Moves a match between live objects and stored text. Going out, Of gathers settings, tokens and
 * seats, while HistoryOf takes tokens and seats without the settings; both write through ChessText
 * and PlayerText, so the two kinds of record share one format. Coming back, CheckFits judges a
 * whole record against a board, because CopyTo and the two ToLD functions copy values without
 * checking them. No state is kept here between calls.
 */
#include "match/LDMatchSnapshot.h"

#include <cstdint>
#include <set>

#include "board/LDChessManager.h"
#include "board/LDChessboardController.h"
#include "core/EnumNames.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDJsonText.h"
#include "match/LDGameLogicController.h"
#include "match/LDPlayerController.h"
#include "match/LDPlayerManager.h"
#include "match/LDTimePlayManager.h"
#include "match/LDTurnManager.h"

namespace TARN::LUDO {

LDGameLogicData LDMatchSnapshot::Of(const LDGameLogicController& gameLogicController) {
    LDGameLogicData data;
    SetSettings(data);
    // Without a board the snapshot is still made, with an empty token list.
    if (gameLogicController.ChessboardController != nullptr)
        SetChess(data, gameLogicController.ChessboardController->ReturnListChess());
    else
        SetChess(data, {});
    // These pointers reach into the seat controllers and serve only for the call below; the texts
    // made from them are what the snapshot keeps.
    std::vector<const LDPlayerManager*> seats;
    seats.reserve(gameLogicController.ListPlayer.size());
    for (const LDPlayerController* seat : eng::live(gameLogicController.ListPlayer))
        seats.push_back(&seat->PlayerManager);
    SetPlayers(data, seats);
    return data;
}

// The seats come in the order the caller passes and not from the controller's own list, so the
// caller decides the finishing order.
LDGameHistoryData LDMatchSnapshot::HistoryOf(
    const LDGameLogicController& gameLogicController,
    const std::vector<LDPlayerController*>& playerControllers) {
    std::vector<std::string> chessTexts;
    if (gameLogicController.ChessboardController != nullptr)
        for (const LDChessManager* chess :
             gameLogicController.ChessboardController->ReturnListChess())
            chessTexts.push_back(ChessText(*chess));
    std::vector<std::string> playerTexts;
    for (const LDPlayerController* seat : playerControllers)
        playerTexts.push_back(PlayerText(seat->PlayerManager));
    return LDGameHistoryData(std::move(chessTexts), std::move(playerTexts));
}

void LDMatchSnapshot::SetSettings(LDGameLogicData& data) {
    // Despite its name this is the position of the choice and not a number of tokens: CheckFits
    // tests it against the size of KEY_COUNT_CHESS.
    data.ChessCount = std::to_string(LDBetteryManager::getCurrentChessCount());
    data.TableIndex = std::to_string(LDBetteryManager::getCurrentTableIndex());
    // The turn is stored by its name, unlike the other settings, which are decimal text.
    data.TurnIndex = std::string(EnumName(*LDTurnManager::Current));
    data.Bettery = std::to_string(LDBetteryManager::getCurrentBettery());
    data.TimePlay = std::to_string(LDTimePlayManager::getInstance()->GetTimePlay());
}

void LDMatchSnapshot::SetChess(LDGameLogicData& data,
                               const std::vector<LDChessManager*>& chessManagers) {
    // Cleared first, so that filling the same data twice replaces the tokens instead of adding to
    // them.
    data.ChessInfoList.clear();
    data.ChessInfoList.reserve(chessManagers.size());
    for (const LDChessManager* chessManager : chessManagers)
        data.ChessInfoList.push_back(ChessText(*chessManager));
    data.ChessInfo = data.ChessInfoList;
}

std::string LDMatchSnapshot::ChessText(const LDChessManager& chessManager) {
    std::string out;
    // The keys and punctuation alone take 88 characters, which leaves 8 for the seven numbers;
    // longer numbers merely make the string grow.
    out.reserve(96);
    AppendChessText(out, chessManager);
    return out;
}

// Written by hand: all seven members are integers, and a save writes one per token every
// second.
void LDMatchSnapshot::AppendChessText(std::string& out, const LDChessManager& chessManager) {
    out += "{\"IndexMP\":";
    LDJsonText::appendNumber(out, chessManager.IndexMP);
    out += ",\"HouseIndex\":";
    LDJsonText::appendNumber(out, chessManager.HouseIndex);
    out += ",\"ColorEnum\":";
    // Enums are stored by number here, so reordering their values would change the meaning of
    // records already saved.
    LDJsonText::appendNumber(out, static_cast<std::int64_t>(chessManager.ColorEnum));
    out += ",\"ColorTable\":";
    LDJsonText::appendNumber(out, static_cast<std::int64_t>(chessManager.ColorTable));
    out += ",\"StateEnum\":";
    LDJsonText::appendNumber(out, static_cast<std::int64_t>(chessManager.StateEnum));
    out += ",\"Index\":";
    LDJsonText::appendNumber(out, chessManager.Index);
    out += ",\"CountWalk\":";
    LDJsonText::appendNumber(out, chessManager.CountWalk);
    out += '}';
}

std::string LDMatchSnapshot::PlayerText(const LDPlayerManager& playerManager) {
    std::string out;
    // The fixed text takes 203 characters, leaving 53 for the values before the string has to
    // grow.
    out.reserve(256);
    out += "{\"IsLose\":";
    out += LDJsonText::boolText(playerManager.IsLose);
    out += ",\"WinIndex\":";
    LDJsonText::appendNumber(out, playerManager.WinIndex);
    out += ",\"PlayerName\":";
    // Only the key and colon are added above, so appendString has to supply the quotes along with
    // the text.
    LDJsonText::appendString(out, playerManager.PlayerName);
    out += ",\"PlayerChip\":";
    LDJsonText::appendNumber(out, playerManager.PlayerChip);
    out += ",\"PlayerAvatarID\":";
    LDJsonText::appendNumber(out, playerManager.PlayerAvatarID);
    out += ",\"ID_FB\":";
    LDJsonText::appendString(out, playerManager.ID_FB);
    out += ",\"PlayerColorEnum\":";
    LDJsonText::appendNumber(out, static_cast<std::int64_t>(playerManager.PlayerColorEnum));
    out += ",\"AIStyle\":";
    LDJsonText::appendNumber(out, playerManager.AIStyle);
    out += ",\"isUser\":";
    out += LDJsonText::boolText(playerManager.isUser);
    out += ",\"ChipInGame\":";
    LDJsonText::appendNumber(out, playerManager.ChipInGame);
    out += ",\"ColorTableEnum\":";
    LDJsonText::appendNumber(out, static_cast<std::int64_t>(playerManager.ColorTableEnum));
    out += ",\"MissCount\":";
    LDJsonText::appendNumber(out, playerManager.MissCount);
    out += ",\"MissCountOffline\":";
    LDJsonText::appendNumber(out, playerManager.MissCountOffline);
    out += ",\"CountTurnOffline\":";
    LDJsonText::appendNumber(out, playerManager.CountTurnOffline);
    out += '}';
    return out;
}

void LDMatchSnapshot::SetPlayers(LDGameLogicData& data,
                                 const std::vector<const LDPlayerManager*>& playerManagers) {
    data.PlayerInfoList.clear();
    data.PlayerInfoList.reserve(playerManagers.size());
    for (const LDPlayerManager* playerManager : playerManagers)
        data.PlayerInfoList.push_back(PlayerText(*playerManager));
    data.PlayerInfo = data.PlayerInfoList;
}

LDChessManager LDMatchSnapshot::ToLDChessManager(const ChessSaveInfo& saved) {
    LDChessManager chessManager;
    chessManager.CountWalk = 0;
    CopyTo(saved, chessManager);
    return chessManager;
}

// IndexMP and ColorTable are written to the record text but not copied here: the target keeps its
// own, so a token of the board stays the token it was.
void LDMatchSnapshot::CopyTo(const ChessSaveInfo& saved, LDChessManager& chessManager) {
    chessManager.HouseIndex = saved.HouseIndex;
    chessManager.ColorEnum = saved.ColorEnum;
    chessManager.StateEnum = saved.StateEnum;
    chessManager.Index = saved.Index;
    chessManager.CountWalk = saved.CountWalk;
}

// Eleven of the fourteen written members come back; ID_FB, MissCountOffline and CountTurnOffline
// keep the values of a new record.
LDPlayerManager LDMatchSnapshot::ToLDPlayerManager(const PlaySaveInfo& saved) {
    LDPlayerManager playerManager;
    playerManager.WinIndex = saved.WinIndex;
    playerManager.PlayerName = saved.PlayerName;
    playerManager.PlayerChip = saved.PlayerChip;
    playerManager.PlayerAvatarID = saved.PlayerAvatarID;
    playerManager.PlayerColorEnum = saved.PlayerColorEnum;
    playerManager.isUser = saved.isUser;
    playerManager.ChipInGame = saved.ChipInGame;
    playerManager.AIStyle = saved.AIStyle;
    playerManager.ColorTableEnum = saved.ColorTableEnum;
    playerManager.MissCount = saved.MissCount;
    playerManager.IsLose = saved.IsLose;
    return playerManager;
}

// Changes neither the data nor the board and stops at the first mismatch, returning its text. The
// order matters: the settings come first, then the seats, then the tokens, and the later token
// checks use values that the earlier ones have bounded.
std::string LDMatchSnapshot::CheckFits(const LDGameLogicData& data,
                                       const LDChessboardController& board, std::size_t seats) {
    const auto chessCount = LDJsonText::parseDecimal<int>(data.ChessCount);
    // A text that does not parse gives no value and is refused like a number out of range. With
    // three choices, "2" is the last one accepted and "3" is refused.
    if (!chessCount || *chessCount < 0 ||
        *chessCount >= static_cast<int>(LDConfig::GAMEPLAY::KEY_COUNT_CHESS.size()))
        return "the token count \"" + data.ChessCount + "\" is not a choice";
    const auto table = LDJsonText::parseDecimal<int>(data.TableIndex);
    // Compared with the current setting, so the table must already be chosen when this is called.
    if (!table || *table != LDBetteryManager::getCurrentTableIndex())
        return "the table \"" + data.TableIndex + "\" is not the board's";
    const auto bet = LDJsonText::parseDecimal<std::int64_t>(data.Bettery);
    if (!bet || *bet < 0) return "the bet \"" + data.Bettery + "\" is not an amount";
    const auto time = LDJsonText::parseDecimal<std::int32_t>(data.TimePlay);
    if (!time || *time < 0) return "the match length \"" + data.TimePlay + "\" is not a length";

    std::vector<PlaySaveInfo> players;
    if (!data.ReadPlayerInfo(players)) return "a seat record does not parse";
    if (players.size() != seats)
        return std::to_string(players.size()) + " seats for a board of " + std::to_string(seats);
    std::set<LDTurnEnum> colours;
    int users = 0;
    for (const PlaySaveInfo& player : players) {
        const auto colour = static_cast<std::int32_t>(player.PlayerColorEnum);
        // insert reports false for a colour seen before. Together with the matching seat count
        // this means each colour occurs exactly once: four seats must hold 0, 1, 2 and 3 in some
        // order.
        if (colour < 0 || colour >= static_cast<std::int32_t>(seats) ||
            !colours.insert(player.PlayerColorEnum).second)
            return "seat colour " + std::to_string(colour) + " is unknown or taken twice";
        const auto quadrant = static_cast<std::int32_t>(player.ColorTableEnum);
        if (quadrant < 0 || quadrant > static_cast<std::int32_t>(LDColorTableEnum::WHITE))
            return "seat quadrant " + std::to_string(quadrant) + " is unknown";
        // 0 is accepted beside the ranks, so a table of four allows 0 to 4. Equal ranks are not
        // refused here.
        if (player.WinIndex < 0 || player.WinIndex > static_cast<std::int32_t>(seats))
            return "finishing rank " + std::to_string(player.WinIndex) + " is outside the table";
        if (player.isUser) ++users;
    }
    // No seat of the person at all is accepted too.
    if (users > 1) return "more than one seat is the person's";

    std::vector<ChessSaveInfo> chess;
    if (!data.ReadChessInfo(chess)) return "a token record does not parse";
    const std::vector<LDChessManager*> tokens = board.ReturnListChess();
    // Equal sizes are what allow the loop below to use j for both lists.
    if (chess.size() != tokens.size())
        return std::to_string(chess.size()) + " tokens for a board of " +
               std::to_string(tokens.size());
    std::set<const LDChessboradIndex*> occupied;
    for (std::size_t j = 0; j < chess.size(); ++j) {
        const ChessSaveInfo& saved = chess[j];
        // Records are matched to tokens by position alone, so a differing colour means that the
        // order does not fit this board. It also ensures that the house lookup below uses a colour
        // the board has.
        if (saved.ColorEnum != tokens[j]->ColorEnum)
            return "token " + std::to_string(j) + " has another colour";
        const auto state = static_cast<std::int32_t>(saved.StateEnum);
        if (state < 0 || state > static_cast<std::int32_t>(LDChessStateEnum::END))
            return "token " + std::to_string(j) + " has the unknown state " + std::to_string(state);
        const auto& house = board.ReturnCurrentListHouse(saved.ColorEnum);
        if (saved.HouseIndex < 0 || saved.HouseIndex >= static_cast<std::int32_t>(house.size()))
            return "token " + std::to_string(j) + " has no house place " +
                   std::to_string(saved.HouseIndex);
        // The board's own check of index against state and walked steps keeps every cell
        // index inside the layout.
        LDChessManager probe = ToLDChessManager(saved);
        // The saved record does not carry IndexMP into the probe, so it is taken from the board's
        // token at the same place.
        probe.IndexMP = tokens[j]->IndexMP;
        if (!board.IsRecordConsistent(&probe))
            return "token " + std::to_string(j) + " stands outside the board";
        // Asked only after the consistency check, since the cell is found from the record. A null
        // cell means there is nothing to share.
        const LDChessboradIndex* cell = board.CellOf(&probe);
        // Safe cells are skipped before the insert and may hold several tokens; on another cell
        // the second token makes the insert fail.
        if (cell != nullptr && !cell->isSafe && !occupied.insert(cell).second)
            return "token " + std::to_string(j) + " shares a cell that holds one token";
    }
    return {};
}

}  // namespace TARN::LUDO
