/*
 * Turns a running match into one JSON text and back, and judges whether a stored text can be
 * resumed on a given board. Each token and seat first becomes a JSON text of its own, and ToJson
 * embeds these as strings in the outer record, so their quotes are escaped a second time. Parse
 * undoes the outer layer alone; the embedded texts are parsed when the read methods or CheckFits
 * ask for them. The settings come from shared managers, not from the controller, so a snapshot
 * must be taken while its match is the current one.
 */
#include "match/LDGameLogicData.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <set>

#include "board/LDChessManager.h"
#include "board/LDChessboardController.h"
#include "core/EnumNames.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "match/LDGameLogicController.h"
#include "match/LDPlayerController.h"
#include "match/LDPlayerManager.h"
#include "match/LDTimePlayManager.h"
#include "match/LDTurnManager.h"

namespace TARN::LUDO {

namespace {

// The serializer's escaping of a JSON string, for ASCII text: quote and backslash escaped,
// the usual short forms for control characters and \u00xx for the others.
void appendEscaped(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // run marks the first byte not yet copied. For a"b the quote at position 1 copies a and moves
    // run to 2; the b goes out with the final append after the loop.
    const char* run = text.data();
    const char* const end = text.data() + text.size();
    for (const char* at = run; at != end; ++at) {
        // Unsigned, because a UTF-8 byte such as 0xC3 could be negative as a plain char, would
        // then compare below 0x20 and be escaped by mistake.
        const auto c = static_cast<unsigned char>(*at);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // Characters that need no escape go in as whole runs.
        out.append(run, static_cast<std::size_t>(at - run));
        run = at + 1;
        out += '\\';
        switch (c) {
            case '"':
            case '\\':
                out += static_cast<char>(c);
                break;
            case '\b':
                out += 'b';
                break;
            case '\f':
                out += 'f';
                break;
            case '\n':
                out += 'n';
                break;
            case '\r':
                out += 'r';
                break;
            case '\t':
                out += 't';
                break;
            default:
                out.append("u00", 3);
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
        }
    }
    out.append(run, static_cast<std::size_t>(end - run));
    out += '"';
}

// Starts with a comma, so at least one member must already stand in the object. The name goes in
// unescaped and has to be plain text; an empty list gives [].
void appendList(std::string& out, const char* name, const std::vector<std::string>& list) {
    out += ",\"";
    out += name;
    out += "\":[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += ',';
        appendEscaped(out, list[i]);
    }
    out += ']';
}

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF): the
// serializer writes such text as it stands and replaces anything else.
bool isWellFormed(const std::string& text) {
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = at + text.size();
    while (at != end) {
        // Eight ASCII bytes at a time.
        if (end - at >= 8) {
            // Copied with memcpy because the text may lie at an address that is not aligned for a
            // 64-bit read. The mask is the same for each byte, so byte order does not matter.
            std::uint64_t word;
            std::memcpy(&word, at, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                at += 8;
                continue;
            }
        }
        const unsigned char c = *at;
        if (c < 0x80) {
            ++at;
            continue;
        }
        int more = 0;
        // These bounds hold for the second byte only, the one place where the lead byte narrows
        // the range; later bytes take 0x80 to 0xbf. ED A0 80 would be the surrogate U+D800 and
        // fails because A0 is above the lowered limit 9F.
        unsigned char low = 0x80, high = 0xbf;
        // C0 and C1 could only begin overlong forms and 80 to BF are continuation bytes, so as
        // lead bytes they all end in the last branch.
        if (c >= 0xc2 && c <= 0xdf) {
            more = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            more = 2;
            if (c == 0xe0) low = 0xa0;
            if (c == 0xed) high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            more = 3;
            if (c == 0xf0) low = 0x90;
            if (c == 0xf4) high = 0x8f;
        } else {
            return false;
        }
        // A character takes more + 1 bytes. With E2 82 at the end of the text, two bytes remain
        // and more is 2, so it is refused before at[2] would be read past the end.
        if (end - at <= more) return false;
        if (at[1] < low || at[1] > high) return false;
        for (int i = 2; i <= more; ++i)
            if (at[i] < 0x80 || at[i] > 0xbf) return false;
        at += more + 1;
    }
    return true;
}

// The whole text must be the number: "12x", " 12", "+12" and a value too large for T all give
// nullopt. A minus sign is accepted for signed types, so callers check the lower bound themselves.
template <class T>
std::optional<T> parseDecimal(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

void appendNumber(std::string& out, std::int64_t value) {
    // The longest value, -9223372036854775808, has 20 characters, so the conversion cannot run out
    // of room and its error code needs no check. to_chars writes no terminator, hence the append
    // up to result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Both branches write the surrounding quotes. The replace handler matters in the second: with the
// serializer's default handler, dump throws on invalid UTF-8.
void appendString(std::string& out, const std::string& text) {
    if (isWellFormed(text))
        appendEscaped(out, text);
    else
        out += eng::JsonRecord::Json(text).dump(-1, ' ', false,
                                                eng::JsonRecord::Json::error_handler_t::replace);
}

const char* boolText(bool value) {
    return value ? "true" : "false";
}

// A text that fails still takes its place in out, so record k belongs to text k. The result is
// false if one or more failed, but does not say which.
template <class Record>
bool readAll(const std::vector<std::string>& texts, std::vector<Record>& out) {
    out.clear();
    out.reserve(texts.size());
    bool all = true;
    for (const std::string& text : texts) {
        Record record;
        if (!eng::JsonRecord::read(text, record)) all = false;
        out.push_back(std::move(record));
    }
    return all;
}

}  // namespace

// Without a board, SetChess({}) empties both token lists instead of leaving the blank entries that
// ChessInfo is constructed with. Each seat in ListPlayer is dereferenced, so none may be null.
LDGameLogicData::LDGameLogicData(const LDGameLogicController& gameLogicController) {
    SetSettings();
    if (gameLogicController.ChessboardController != nullptr)
        SetChess(gameLogicController.ChessboardController->ReturnListChess());
    else
        SetChess({});
    std::vector<const LDPlayerManager*> seats;
    seats.reserve(gameLogicController.ListPlayer.size());
    for (const LDPlayerController* seat : gameLogicController.ListPlayer)
        seats.push_back(&seat->PlayerManager);
    SetPlayers(seats);
}

void LDGameLogicData::SetSettings() {
    ChessCount = std::to_string(LDBetteryManager::getCurrentChessCount());
    TableIndex = std::to_string(LDBetteryManager::getCurrentTableIndex());
    // Stored by name, while colours in the token and seat texts are stored as numbers; getTurn
    // reads either form.
    TurnIndex = std::string(EnumName(LDTurnManager::Current));
    Bettery = std::to_string(LDBetteryManager::getCurrentBettery());
    TimePlay = std::to_string(LDTimePlayManager::getInstance()->GetTimePlay());
}

void LDGameLogicData::SetChess(const std::vector<LDChessManager*>& chessManagers) {
    ChessInfoList.clear();
    ChessInfoList.reserve(chessManagers.size());
    for (const LDChessManager* chessManager : chessManagers)
        ChessInfoList.push_back(ChessText(*chessManager));
    // Assigns the whole list, so the default entries go as well and the size follows the board's
    // token count.
    ChessInfo = ChessInfoList;
}

std::string LDGameLogicData::ChessText(const LDChessManager& chessManager) {
    std::string out;
    // The fixed characters come to 88, so seven one-digit numbers make 95 and fit. Longer values
    // only make the string grow.
    out.reserve(96);
    AppendChessText(out, chessManager);
    return out;
}

// Written by hand: all seven members are integers, and a save writes one per token every
// second.
void LDGameLogicData::AppendChessText(std::string& out, const LDChessManager& chessManager) {
    // Appends without clearing, so a caller can collect several texts in one string. Enums go out
    // as their numbers, so renumbering one would change the meaning of matches already saved.
    out += "{\"IndexMP\":";
    appendNumber(out, chessManager.IndexMP);
    out += ",\"HouseIndex\":";
    appendNumber(out, chessManager.HouseIndex);
    out += ",\"ColorEnum\":";
    appendNumber(out, static_cast<std::int64_t>(chessManager.ColorEnum));
    out += ",\"ColorTable\":";
    appendNumber(out, static_cast<std::int64_t>(chessManager.ColorTable));
    out += ",\"StateEnum\":";
    appendNumber(out, static_cast<std::int64_t>(chessManager.StateEnum));
    out += ",\"Index\":";
    appendNumber(out, chessManager.Index);
    out += ",\"CountWalk\":";
    appendNumber(out, chessManager.CountWalk);
    out += '}';
}

std::string LDGameLogicData::PlayerText(const LDPlayerManager& playerManager) {
    std::string out;
    out.reserve(256);
    out += "{\"IsLose\":";
    out += boolText(playerManager.IsLose);
    out += ",\"WinIndex\":";
    appendNumber(out, playerManager.WinIndex);
    out += ",\"PlayerName\":";
    // The name and ID_FB are the only free texts here. appendString replaces their malformed
    // bytes, which keeps the whole seat text well-formed UTF-8 and lets ToJson take its fast path.
    appendString(out, playerManager.PlayerName);
    out += ",\"PlayerChip\":";
    appendNumber(out, playerManager.PlayerChip);
    out += ",\"PlayerAvatarID\":";
    appendNumber(out, playerManager.PlayerAvatarID);
    out += ",\"ID_FB\":";
    appendString(out, playerManager.ID_FB);
    out += ",\"PlayerColorEnum\":";
    appendNumber(out, static_cast<std::int64_t>(playerManager.PlayerColorEnum));
    out += ",\"AIStyle\":";
    appendNumber(out, playerManager.AIStyle);
    out += ",\"isUser\":";
    out += boolText(playerManager.isUser);
    out += ",\"ChipInGame\":";
    appendNumber(out, playerManager.ChipInGame);
    out += ",\"ColorTableEnum\":";
    appendNumber(out, static_cast<std::int64_t>(playerManager.ColorTableEnum));
    out += ",\"MissCount\":";
    appendNumber(out, playerManager.MissCount);
    out += ",\"MissCountOffline\":";
    appendNumber(out, playerManager.MissCountOffline);
    out += ",\"CountTurnOffline\":";
    appendNumber(out, playerManager.CountTurnOffline);
    out += '}';
    return out;
}

void LDGameLogicData::SetPlayers(const std::vector<const LDPlayerManager*>& playerManagers) {
    PlayerInfoList.clear();
    PlayerInfoList.reserve(playerManagers.size());
    for (const LDPlayerManager* playerManager : playerManagers)
        PlayerInfoList.push_back(PlayerText(*playerManager));
    PlayerInfo = PlayerInfoList;
}

// Drops the success flag of readAll, so a caller that must tell a broken text from a default
// record needs ReadPlayerInfo.
std::vector<PlaySaveInfo> LDGameLogicData::getPlayerInfo() const {
    std::vector<PlaySaveInfo> out;
    readAll(PlayerInfo, out);
    return out;
}

std::vector<ChessSaveInfo> LDGameLogicData::getChessInfo() const {
    std::vector<ChessSaveInfo> out;
    readAll(ChessInfo, out);
    return out;
}

// Parses PlayerInfo, not PlayerInfoList; after Parse the two hold whatever the text gave and need
// not be equal.
bool LDGameLogicData::ReadPlayerInfo(std::vector<PlaySaveInfo>& out) const {
    return readAll(PlayerInfo, out);
}

bool LDGameLogicData::ReadChessInfo(std::vector<ChessSaveInfo>& out) const {
    return readAll(ChessInfo, out);
}

LDTurnEnum LDGameLogicData::getTurn() const {
    if (auto named = ParseEnum<LDTurnEnum>(TurnIndex)) return *named;
    if (auto number = parseDecimal<std::int32_t>(TurnIndex)) {
        const auto turn = static_cast<LDTurnEnum>(*number);
        // The cast accepts any number, so the value counts only if it has a name; otherwise the
        // turn falls back to PLAYER_0.
        if (!EnumName(turn).empty()) return turn;
    }
    return LDTurnEnum::PLAYER_0;
}

// Written by hand, exactly as the serializer writes it, because a match saves every second;
// text that is not well-formed UTF-8 goes through the serializer, which replaces it.
std::string LDGameLogicData::ToJson() const {
    std::size_t size = 160;
    bool wellFormed = true;
    for (const auto* list : {&ChessInfo, &ChessInfoList, &PlayerInfo, &PlayerInfoList})
        for (const std::string& text : *list) {
            // Room for the text, its two quotes and a comma, plus a quarter for added backslashes.
            // A token text of 95 characters holds 14 quotes and grows to 109, within 95 + 23. It
            // is only a reservation; a low guess costs a reallocation.
            size += text.size() + text.size() / 4 + 3;
            wellFormed = wellFormed && isWellFormed(text);
        }
    for (const std::string* text : {&ChessCount, &TableIndex, &TurnIndex, &Bettery, &TimePlay})
        wellFormed = wellFormed && isWellFormed(*text);
    // One malformed text sends the whole record through the serializer. The settings are tested
    // too, since after Parse they can hold any text.
    if (!wellFormed) return eng::JsonRecord::write(*this);
    std::string out;
    out.reserve(size);
    out += "{\"ChessCount\":";
    // The settings are texts, so even numbers stand in quotes, as in "ChessCount":"1". The members
    // follow the order of the ENG_JSON_RECORD list and must change together with it.
    appendEscaped(out, ChessCount);
    out += ",\"TableIndex\":";
    appendEscaped(out, TableIndex);
    out += ",\"TurnIndex\":";
    appendEscaped(out, TurnIndex);
    out += ",\"Bettery\":";
    appendEscaped(out, Bettery);
    out += ",\"TimePlay\":";
    appendEscaped(out, TimePlay);
    appendList(out, "ChessInfo", ChessInfo);
    appendList(out, "ChessInfoList", ChessInfoList);
    appendList(out, "PlayerInfo", PlayerInfo);
    appendList(out, "PlayerInfoList", PlayerInfoList);
    out += '}';
    return out;
}

// Success means that the outer record was read. A broken token or seat text inside it still gives
// a value here and shows up only when the embedded texts are read.
std::optional<LDGameLogicData> LDGameLogicData::Parse(std::string_view text) {
    LDGameLogicData data;
    if (!eng::JsonRecord::read(text, data)) return std::nullopt;
    return data;
}

// Returns the first reason found, going from settings to seats to tokens. The order matters among
// the token checks, where each lookup on the board relies on the checks before it. Nothing is
// changed on the board or in the snapshot.
std::string LDGameLogicData::CheckFits(const LDChessboardController& board,
                                       std::size_t seats) const {
    // ChessCount is a position in KEY_COUNT_CHESS, not a number of tokens, so it has to be below
    // the size of that list.
    const auto chessCount = parseDecimal<int>(ChessCount);
    if (!chessCount || *chessCount < 0 ||
        *chessCount >= static_cast<int>(LDConfig::GAMEPLAY::KEY_COUNT_CHESS.size()))
        return "the token count \"" + ChessCount + "\" is not a choice";
    const auto table = parseDecimal<int>(TableIndex);
    if (!table || *table != LDBetteryManager::getCurrentTableIndex())
        return "the table \"" + TableIndex + "\" is not the board's";
    const auto bet = parseDecimal<std::int64_t>(Bettery);
    if (!bet || *bet < 0) return "the bet \"" + Bettery + "\" is not an amount";
    const auto time = parseDecimal<std::int32_t>(TimePlay);
    if (!time || *time < 0) return "the match length \"" + TimePlay + "\" is not a length";

    std::vector<PlaySaveInfo> players;
    if (!ReadPlayerInfo(players)) return "a seat record does not parse";
    if (players.size() != seats)
        return std::to_string(players.size()) + " seats for a board of " + std::to_string(seats);
    // The number of seats already matches, so distinct colours from 0 to seats - 1 mean that each
    // colour appears exactly once. With three seats 0, 2, 1 passes, 0, 1, 1 fails on the repeat
    // and 0, 1, 3 on the range.
    std::set<LDTurnEnum> colours;
    int users = 0;
    for (const PlaySaveInfo& player : players) {
        const auto colour = static_cast<std::int32_t>(player.PlayerColorEnum);
        if (colour < 0 || colour >= static_cast<std::int32_t>(seats) ||
            !colours.insert(player.PlayerColorEnum).second)
            return "seat colour " + std::to_string(colour) + " is unknown or taken twice";
        const auto quadrant = static_cast<std::int32_t>(player.ColorTableEnum);
        if (quadrant < 0 || quadrant > static_cast<std::int32_t>(LDColorTableEnum::WHITE))
            return "seat quadrant " + std::to_string(quadrant) + " is unknown";
        // Both ends are allowed: with four seats, 0 to 4 pass and 5 is refused.
        if (player.WinIndex < 0 || player.WinIndex > static_cast<std::int32_t>(seats))
            return "finishing rank " + std::to_string(player.WinIndex) + " is outside the table";
        if (player.isUser) ++users;
    }
    // No person's seat at all is accepted; two are not.
    if (users > 1) return "more than one seat is the person's";

    std::vector<ChessSaveInfo> chess;
    if (!ReadChessInfo(chess)) return "a token record does not parse";
    const std::vector<LDChessManager*> tokens = board.ReturnListChess();
    if (chess.size() != tokens.size())
        return std::to_string(chess.size()) + " tokens for a board of " +
               std::to_string(tokens.size());
    // Keyed by the board's cell object, so tokens are compared by where they stand, whatever their
    // colour or index.
    std::set<const LDChessboradIndex*> occupied;
    for (std::size_t j = 0; j < chess.size(); ++j) {
        const ChessSaveInfo& saved = chess[j];
        // Record j is matched with the board's token j, so the snapshot must list its tokens in
        // the order of ReturnListChess. A match also shows that the colour is one the board has,
        // before its house is looked up.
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
        LDChessManager probe = saved.ToLDChessManager();
        // The probe takes the place of the board's token j and so carries that token's IndexMP,
        // not the saved one.
        probe.IndexMP = tokens[j]->IndexMP;
        // Comes before CellOf, so that a cell is looked up only for a record that has passed.
        if (!board.IsRecordConsistent(&probe))
            return "token " + std::to_string(j) + " stands outside the board";
        const LDChessboradIndex* cell = board.CellOf(&probe);
        // A token without a cell claims nothing, and safe cells may be shared. On any other cell
        // the first token enters the set and a second one, even of the same colour, is refused.
        if (cell != nullptr && !cell->isSafe && !occupied.insert(cell).second)
            return "token " + std::to_string(j) + " shares a cell that holds one token";
    }
    return {};
}

}  // namespace TARN::LUDO
