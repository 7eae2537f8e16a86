/*
 * Converts a match snapshot between its JSON text and typed records. Parse reads the outer object
 * only; the token and seat texts inside stay strings until a getter or a Read method runs them
 * through readAll. ToJson goes the other way, with a fast path that appends each member by hand
 * and a fallback to the serializer. Both paths must give the same text, so the member names and
 * order here have to match the ENG_JSON_RECORD list.
 */
#include "data/LDGameLogicData.h"

#include <cstdint>

#include "core/EnumNames.h"
#include "data/LDJsonText.h"

namespace TARN::LUDO {

namespace {

// Starts with a comma, so it may only follow a member already written. An empty list comes out as
// [].
void appendList(std::string& out, const char* name, const std::vector<std::string>& list) {
    out += ",\"";
    out += name;
    out += "\":[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += ',';
        LDJsonText::appendEscaped(out, list[i]);
    }
    out += ']';
}

// Carries on after a text that fails and still pushes a record for it, so out has one record per
// text and the indexes line up; the failure shows only in the result.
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

bool LDGameLogicData::ReadPlayerInfo(std::vector<PlaySaveInfo>& out) const {
    return readAll(PlayerInfo, out);
}

bool LDGameLogicData::ReadChessInfo(std::vector<ChessSaveInfo>& out) const {
    return readAll(ChessInfo, out);
}

// Tries the member name before the number. The number is accepted only if EnumName knows it, so an
// out-of-range value from a stored text cannot leave here as a turn.
LDTurnEnum LDGameLogicData::getTurn() const {
    if (auto named = ParseEnum<LDTurnEnum>(TurnIndex)) return *named;
    if (auto number = LDJsonText::parseDecimal<std::int32_t>(TurnIndex)) {
        const auto turn = static_cast<LDTurnEnum>(*number);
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
            // Allows a quarter extra for escapes, plus two quotes and a comma: a 100-byte text
            // counts as 128. This only sizes the reserve, so a low estimate costs a reallocation,
            // not correctness.
            size += text.size() + text.size() / 4 + 3;
            wellFormed = wellFormed && LDJsonText::isWellFormed(text);
        }
    for (const std::string* text : {&ChessCount, &TableIndex, &TurnIndex, &Bettery, &TimePlay})
        wellFormed = wellFormed && LDJsonText::isWellFormed(*text);
    // One malformed text sends the whole record to the serializer, because appendEscaped copies
    // bytes from 0x80 up unchanged.
    if (!wellFormed) return eng::JsonRecord::write(*this);
    std::string out;
    out.reserve(size);
    out += "{\"ChessCount\":";
    LDJsonText::appendEscaped(out, ChessCount);
    out += ",\"TableIndex\":";
    LDJsonText::appendEscaped(out, TableIndex);
    out += ",\"TurnIndex\":";
    LDJsonText::appendEscaped(out, TurnIndex);
    out += ",\"Bettery\":";
    LDJsonText::appendEscaped(out, Bettery);
    out += ",\"TimePlay\":";
    LDJsonText::appendEscaped(out, TimePlay);
    appendList(out, "ChessInfo", ChessInfo);
    appendList(out, "ChessInfoList", ChessInfoList);
    appendList(out, "PlayerInfo", PlayerInfo);
    appendList(out, "PlayerInfoList", PlayerInfoList);
    out += '}';
    return out;
}

std::optional<LDGameLogicData> LDGameLogicData::Parse(std::string_view text) {
    LDGameLogicData data;
    if (!eng::JsonRecord::read(text, data)) return std::nullopt;
    return data;
}

}  // namespace TARN::LUDO
