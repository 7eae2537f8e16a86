// `ludo-sim moves`: reads a position (rule set, seats, tokens, the throw) and prints, for
// every seat, the move the rules prepare for each token and the answers the seats ask for.
// Positions are validated first: a bad file is refused with exit status 2.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/LDBoardLayout.h"
#include "board/LDChessController.h"
#include "board/LDChessboardController.h"
#include "board/LDDiceController.h"
#include "core/EnumNames.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "match/LDGameLogicController.h"
#include "match/LDPlayerController.h"
#include "match/LDTurnManager.h"
#include "tools/ludo-sim/SimCommand.h"

namespace ludo::sim {

namespace {

using namespace TARN::LUDO;
using Json = nlohmann::ordered_json;

// A position that cannot be analysed; the message names the problem.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One token as the file gives it. The seat and slot are checked while reading, but whether index
// and countWalk fit the board is only known once Analysis has built it.
struct TokenEntry {
    int seat = 0, slot = 0;
    LDChessStateEnum state = LDChessStateEnum::WAIT;
    // A countWalk of -1 is what a waiting token gets when the file gives none.
    int index = 0, countWalk = -1;
};

// A whole position. readPosition fills it and checks the ranges that need no board.
struct Position {
    LDRuleEnum rule = LDRuleEnum::INDIA;
    int seats = 4;
    int tokensPerSeat = 4;
    int dice = 6;
    int user = 0;
    std::vector<TokenEntry> tokens;
};

// Reads a required whole number. `where` opens the error message, so the user can tell which token
// or part is wrong.
int integer(const Json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) throw Refused(where + ": \"" + key + "\" is missing");
    const Json& value = object.at(key);
    // Range-checked before narrowing, so a huge number cannot wrap round into an accepted one.
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    // Tested before the range, because a fraction, even 4.0, or a number too large for 64 bits is
    // held as floating point and is refused here.
    if (!value.is_number_integer())
        throw Refused(where + ": \"" + key + "\" must be a whole number");
    // The library keeps signed and unsigned integers apart, so each is compared in its own type.
    // For example, 4294967297 would become 1 if narrowed to int, but is refused as above the
    // highest int.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
                          : value.is_number_integer() && value.get<std::int64_t>() >= lowest &&
                                value.get<std::int64_t>() <= highest;
    if (!fits) throw Refused(where + ": \"" + key + "\" is out of range");
    return value.get<int>();
}

// The fallback stands in only for a missing key. A key that is present with a wrong value, null
// included, is still refused.
int integerOr(const Json& object, const char* key, int fallback, const std::string& where) {
    return object.contains(key) ? integer(object, key, where) : fallback;
}

// Reads a required enum member by its name. Text that ParseEnum does not know is refused and
// quoted in the message.
template <class E>
E enumeration(const Json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) throw Refused(where + ": \"" + key + "\" is missing");
    const Json& value = object.at(key);
    if (!value.is_string()) throw Refused(where + ": \"" + key + "\" must be a name");
    auto parsed = ParseEnum<E>(value.get<std::string>());
    if (!parsed)
        throw Refused(where + ": unknown " + key + " \"" + value.get<std::string>() + "\"");
    return *parsed;
}

// A position is a few hundred bytes nested three deep; anything far past that is refused
// before the parser spends memory on it.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
constexpr int kMaxDepth = 16;

// Scans the raw text once, counting open brackets, so deep nesting is refused before Json::parse
// runs. It does not check that brackets match; the parser does that.
void checkDepth(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Sixteen levels pass and the seventeenth opening bracket throws.
            if (++depth > kMaxDepth)
                throw Refused("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// Turns the text into a checked Position or throws Refused. The order matters: rule and seats come
// first because the user and each token's seat are tested against the seat count, and
// tokensPerSeat must be known before any slot.
Position readPosition(const std::string& text) {
    checkDepth(text);
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& error) {
        // Rethrown as Refused, the one type runMoves catches, so that broken JSON also ends in a
        // message and status 2.
        throw Refused(std::string("not valid JSON: ") + error.what());
    }
    if (!root.is_object()) throw Refused("the position must be a JSON object");
    Position position;
    position.rule = enumeration<LDRuleEnum>(root, "rule", "position");
    position.seats = integer(root, "seats", "position");
    // The pair is tested together, since the seat counts on offer depend on the rule. Later code
    // uses seats - 2 as a table index and relies on this check.
    if (!LDBoardLayout::IsOffered(position.rule, position.seats))
        throw Refused("position: no " + std::string(EnumName(position.rule)) + " board has " +
                      std::to_string(position.seats) + " seats");
    position.tokensPerSeat = integerOr(root, "tokensPerSeat", 4, "position");
    if (position.tokensPerSeat < 2 || position.tokensPerSeat > 4)
        throw Refused("position: tokensPerSeat must be 2, 3 or 4");
    position.dice = integer(root, "dice", "position");
    if (position.dice < 1 || position.dice > 6) throw Refused("position: dice must be 1 to 6");
    position.user = integerOr(root, "user", 0, "position");
    // With -1 no seat matches in the Analysis constructor, so none is marked as the user.
    if (position.user < -1 || position.user >= position.seats)
        throw Refused("position: user must be a seat of the board or -1");
    // The list may be left out, which gives a position with no token entries, but a value of
    // another type is refused before the loop below walks it.
    if (root.contains("tokens") && !root.at("tokens").is_array())
        throw Refused("position: \"tokens\" must be a list");
    std::set<std::pair<int, int>> seen;
    int n = 0;
    for (const Json& item : root.value("tokens", Json::array())) {
        // Numbered from 0 in file order, so an error in the first entry reads "token 0".
        const std::string where = "token " + std::to_string(n++);
        if (!item.is_object()) throw Refused(where + ": must be an object");
        TokenEntry token;
        token.seat = integer(item, "seat", where);
        if (token.seat < 0 || token.seat >= position.seats)
            throw Refused(where + ": seat " + std::to_string(token.seat) + " is not on the board");
        token.slot = integer(item, "slot", where);
        if (token.slot < 0 || token.slot >= position.tokensPerSeat)
            throw Refused(where + ": slot " + std::to_string(token.slot) + " is not in the house");
        // insert reports false for a pair already in the set. Without this, a second entry would
        // move the same token again and silently replace the first.
        if (!seen.insert({token.seat, token.slot}).second)
            throw Refused(where + ": seat " + std::to_string(token.seat) + " slot " +
                          std::to_string(token.slot) + " is given twice");
        token.state = enumeration<LDChessStateEnum>(item, "state", where);
        // A waiting token may leave out index and countWalk. In any other state the fallback 0 is
        // only a placeholder, as the two checks below refuse a missing key.
        const bool home = token.state == LDChessStateEnum::WAIT;
        token.index = integerOr(item, "index", 0, where);
        token.countWalk = integerOr(item, "countWalk", home ? -1 : 0, where);
        if (!home && !item.contains("countWalk"))
            throw Refused(where + ": \"countWalk\" is missing");
        if (!home && !item.contains("index")) throw Refused(where + ": \"index\" is missing");
        position.tokens.push_back(token);
    }
    return position;
}

// Names a cell by its list and its index. Both are needed because the index alone does not say
// whether it counts along the track or a lane; UNKNOW as the owner marks the track.
Json cellJson(const LDChessboradIndex* cell) {
    Json json;
    if (cell->LaneOwner == LDTurnEnum::UNKNOW) {
        json["list"] = "track";
    } else {
        json["list"] = "lane";
    }
    json["index"] = cell->CellIndex;
    return json;
}

// Takes a copy, so the caller's list is untouched, and gives the output an order that does not
// depend on how the board collected the faces.
std::vector<int> sorted(std::vector<int> faces) {
    std::sort(faces.begin(), faces.end());
    return faces;
}

// The board of a position with its seats and dice, laid out and checked.
class Analysis {
public:
    // Builds the board in steps that lean on each other: settings, components, seats, links,
    // layout, then tokens. It may throw Refused from place, in which case no Analysis exists to
    // run.
    explicit Analysis(const Position& position) : position_(position) {
        LDBetteryManager::setCurrentRule(position.rule);
        // Seat and token counts both start at 2, while these settings count from 0: four seats
        // give index 2, and two tokens a seat give 0.
        LDBetteryManager::setCurrentTableIndex(position.seats - 2);
        LDBetteryManager::setCurrentChessCount(position.tokensPerSeat - 2);
        LDBetteryManager::setModeOnline(false);
        eng::Runtime& rt = runner_.runtime();
        eng::GameObject* object = rt.createObject("Board");
        game_ = object->add<LDGameLogicController>();
        dice_ = object->add<LDDiceController>();
        board_ = object->add<LDChessboardController>();
        for (int i = 0; i < position.seats; ++i) {
            auto* seat = rt.createObject("Player" + std::to_string(i))->add<LDPlayerController>();
            // Seat numbers are cast straight to the enums, so seat i must be the member with value
            // i in both. place and analyseSeat make the same cast to LDTurnEnum.
            seat->PlayerManager.PlayerColorEnum = static_cast<LDTurnEnum>(i);
            seat->PlayerManager.ColorTableEnum = static_cast<LDColorTableEnum>(i);
            seat->isUser = seat->PlayerManager.isUser = i == position.user;
            game_->ListPlayer.push_back(seat);
        }
        // The components hold plain pointers to one another, and they are linked here before the
        // layout and the tokens are loaded.
        board_->Dice = dice_;
        board_->GameLogicController = game_;
        game_->ChessboardController = board_;
        game_->DiceController = dice_;
        board_->LoadLayout(LDBoardLayout::Build(position.rule, position.seats));
        board_->LoadChessBoard();
        // Comes last because it looks up tokens and cells in the lists of the loaded board.
        place();
    }

    // Builds the output for the seats in order. The JSON type keeps keys in the order they are
    // added, so moving these lines changes the printed text.
    Json run() {
        Json out;
        out["rule"] = std::string(EnumName(position_.rule));
        out["seats"] = position_.seats;
        out["dice"] = position_.dice;
        Json seats = Json::array();
        for (int seat = 0; seat < position_.seats; ++seat) seats.push_back(analyseSeat(seat));
        out["moves"] = std::move(seats);
        return out;
    }

private:
    void place() {
        // Used only in the message below; IsRecordConsistent makes the actual decision.
        const int max = LDConfig::GAMEPLAY::KEY_INDEX_MAX()[position_.seats - 2];
        // Counts the tokens on each cell that is not safe, whichever seat they belong to.
        std::map<const LDChessboradIndex*, int> standing;
        for (const TokenEntry& entry : position_.tokens) {
            const std::string where =
                "seat " + std::to_string(entry.seat) + " slot " + std::to_string(entry.slot);
            LDChessManager* token =
                board_->ReturnCurrentListChess(static_cast<LDTurnEnum>(entry.seat))[entry.slot];
            // The index is tested against the list its state refers to, the track for RUN and the
            // lane of the token's colour for IN_STABLE and END, before the board is asked about
            // the record.
            if (entry.state == LDChessStateEnum::RUN &&
                (entry.index < 0 || entry.index >= static_cast<int>(board_->ListIndex.size())))
                throw Refused(where + ": track cell " + std::to_string(entry.index) +
                              " is not on the board");
            if ((entry.state == LDChessStateEnum::IN_STABLE ||
                 entry.state == LDChessStateEnum::END) &&
                (entry.index < 0 ||
                 entry.index >=
                     static_cast<int>(board_->ReturnCurrentListEnd(token->ColorEnum).size())))
                throw Refused(where + ": lane cell " + std::to_string(entry.index) +
                              " is not in the lane");
            // Check the record before touching any cell.
            token->StateEnum = entry.state;
            token->Index = entry.index;
            token->CountWalk = entry.countWalk;
            // The check reads the token itself, which is why state, index and countWalk are
            // written to it first. If it fails, the whole Analysis is abandoned, so the values
            // need no undoing.
            if (!board_->IsRecordConsistent(token))
                throw Refused(where + ": walked count " + std::to_string(entry.countWalk) +
                              " does not fit " + std::string(EnumName(entry.state)) + " cell " +
                              std::to_string(entry.index) + " (track length " +
                              std::to_string(max) + ")");
            const LDChessboradIndex* cell = board_->CellOf(token);
            // The order of the tests matters: a null cell is never read, and a safe cell is never
            // counted, so it may hold several tokens. On any other cell the first token makes the
            // count 1 and the second makes it 2, which is refused.
            if (cell != nullptr && !cell->isSafe && ++standing[cell] > 1)
                throw Refused(
                    where + ": " +
                    std::string(cell->LaneOwner == LDTurnEnum::UNKNOW ? "track" : "lane") +
                    " cell " + std::to_string(cell->CellIndex) +
                    " is not safe and already holds a token");
            board_->PlaceChess(token, entry.state, entry.index, entry.countWalk);
        }
    }

    // Sets the throw, has the board prepare the seat's moves, copies the answers into JSON and
    // then clears the preparation. The queries after SuggestAWay must stay between it and the
    // clearing calls.
    Json analyseSeat(int seatNumber) {
        const auto seat = static_cast<LDTurnEnum>(seatNumber);
        // The dice queries read the position before any move is prepared.
        const std::vector<int> include = sorted(board_->GetDesireIncludeDice(seat));
        const std::vector<int> lucky = sorted(board_->GetDesireLuckyDice(seat));
        // The throw has to be in place before SuggestAWay, so that the moves are prepared for the
        // face the file gives.
        dice_->Result = position_.dice;
        board_->SuggestAWay(seat);
        Json json;
        json["seat"] = seatNumber;
        json["canRun"] = board_->CheckListHouseCanRun(seat);
        json["numberCanRun"] = board_->NumberHorseCanRun(seat);
        json["allSame"] = board_->AllHorseCanRunSame(seat);
        json["canKick"] = board_->IsCanKick(seat);
        json["numberCanKick"] = board_->NumberCanKick(seat);
        json["canStart"] = board_->IsHorseCanStart(seat);
        json["inStart"] = board_->IsHorseInStart(seat);
        json["include"] = include;
        json["lucky"] = lucky;
        Json tokens = Json::array();
        for (const LDChessManager* token : board_->ReturnCurrentListChess(seat)) {
            const LDChessController* move = token->Controller();
            Json entry;
            // Taken from the token and not from a loop counter, so the slot does not depend on the
            // order of the list.
            entry["slot"] = token->HouseIndex;
            entry["state"] = std::string(EnumName(token->StateEnum));
            entry["index"] = token->Index;
            entry["countWalk"] = token->CountWalk;
            entry["canRun"] = move->CanRunMove();
            // Guards back() below, which is undefined on an empty path. A token that cannot run
            // has no "move" key in the output.
            if (move->CanRunMove()) {
                Json prepared;
                // The last cell of the path, so it appears again as the final entry of "path".
                prepared["destination"] = cellJson(move->NextStep.back());
                prepared["countWalk"] = move->NextCountWalk;
                Json path = Json::array();
                for (const LDChessboradIndex* cell : move->NextStep) path.push_back(cellJson(cell));
                prepared["path"] = std::move(path);
                prepared["state"] = std::string(EnumName(move->ChessStateEnum));
                prepared["next"] = std::string(EnumName(move->ChessNextStateEnum));
                entry["move"] = std::move(prepared);
            }
            tokens.push_back(std::move(entry));
        }
        json["tokens"] = std::move(tokens);
        // The JSON holds copies by now, so clearing cannot change the answer. It leaves no
        // prepared moves of this seat behind when run goes on to the next one.
        board_->ClearSuggestChess(seat);
        board_->DenyRunChess(seat);
        return json;
    }

    // A copy, because runMoves passes in a temporary that is gone before run is called.
    Position position_;
    eng::HeadlessRunner runner_;
    // Set in the constructor body from what the runtime's object returns, and not deleted by this
    // class. They must not be used once runner_ is gone.
    LDGameLogicController* game_ = nullptr;
    LDDiceController* dice_ = nullptr;
    LDChessboardController* board_ = nullptr;
};

// Returns the exit status: 0 when the moves were printed, 2 when the file could not be read or was
// refused.
int runMoves(const std::string& file, bool pretty) {
    std::error_code error;
    // This overload reports failure through `error` and does not throw, so a path that does not
    // exist counts as no directory and is reported by the open below. Directories need their own
    // test because some platforms let a stream open one.
    if (std::filesystem::is_directory(file, error)) {
        std::cerr << "ludo-sim moves: " << file << " is a directory, not a position file\n";
        return 2;
    }
    std::ifstream in(file);
    if (!in) {
        std::cerr << "ludo-sim moves: cannot read " << file << "\n";
        return 2;
    }
    // Read with a bound, since a pipe or a device has no size to check first.
    std::string text(kMaxFileBytes + 1, '\0');
    // Asks for one byte more than the limit, so a full buffer proves that the file is too large. A
    // shorter file ends the read early, and gcount gives the number of bytes to keep.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        std::cerr << "ludo-sim moves: " << file << " is over " << kMaxFileBytes
                  << " bytes, the most a position file may be\n";
        return 2;
    }
    try {
        Analysis analysis(readPosition(text));
        // The whole text is built before anything is printed, so a refused position leaves
        // standard output empty. An indent of -1 puts the JSON on one line.
        std::cout << analysis.run().dump(pretty ? 2 : -1) << "\n";
        return 0;
    } catch (const Refused& refused) {
        std::cerr << "ludo-sim moves: " << file << ": " << refused.what() << "\n";
        return 2;
    }
}

}  // namespace

// Registers the subcommand. Parsing happens after this function has returned, so the option values
// live in shared pointers that the callback also holds. `status` is held by reference and must
// outlive the parse.
void addMovesCommand(CLI::App& app, int& status) {
    auto* moves = app.add_subcommand("moves", "print the prepared moves of a position");
    auto file = std::make_shared<std::string>();
    auto pretty = std::make_shared<bool>(false);
    moves->add_option("position", *file, "position file (JSON, see tools/README.md)")->required();
    moves->add_flag("--pretty", *pretty, "indent the output");
    moves->callback([file, pretty, &status] { status = runMoves(*file, *pretty); });
}

}  // namespace ludo::sim
