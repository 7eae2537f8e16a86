/*
 * Plays whole offline matches without a screen and reports what went wrong in them. Play pins the
 * profile; playPinned then makes the settings, builds the scene around a turn-counting controller,
 * runs it until the match stops or the time limit passes, and collects the result. Broken
 * expectations are gathered as failure texts and do not end the run. Settings, random source and
 * move observer are reached through statics, so two runs must not overlap.
 */
#include "match/LDOfflineMatchRun.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "board/LDBoardLayout.h"
#include "board/LDChessController.h"
#include "board/LDChessManager.h"
#include "board/LDChessboardController.h"
#include "board/LDController.h"
#include "board/LDDiceController.h"
#include "core/EnumNames.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Random.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDGameSceneBuilder.h"
#include "match/LDPlayerController.h"
#include "match/LDTurnManager.h"

namespace TARN::LUDO {

namespace {

// The match controller of a run: counts the turns and tells of them.
class CountingMatch : public LDGameLogicController {
public:
    int turns = 0;
    // Points at the caller's function without owning it, so the options must outlive the match.
    const std::function<void(const std::string&)>* verbose = nullptr;

    void StartTurn() override {
        const LDTurnEnum current = LDTurnManager::getInstance()->getCurrentTurn();
        // A start without a current seat is passed on to the base but not counted.
        if (current != LDTurnEnum::UNKNOW) {
            ++turns;
            if (verbose != nullptr && *verbose) {
                char line[96];
                std::snprintf(line, sizeof line, "%9.2fs  turn %4d  %s", runtime().time().time(),
                              turns, std::string(EnumName(current)).c_str());
                (*verbose)(line);
            }
        }
        // Called last, so that the turn's line comes before anything the base call reports.
        LDGameLogicController::StartTurn();
    }
};

std::string seatName(LDTurnEnum colour) {
    return std::string(EnumName(colour));
}

// Every token agrees with the cell that records it, and no cell holds a token that stands
// elsewhere; a non-safe cell holds at most one.
void checkBoard(const LDChessboardController& board, std::vector<std::string>& failures,
                const std::string& where) {
    const std::vector<LDChessManager*> tokens = board.ReturnListChess();
    // A set drops repeats, so a smaller size reveals a token listed more than once.
    if (std::set(tokens.begin(), tokens.end()).size() != tokens.size())
        failures.push_back(where + ": a token is listed twice");
    // Both the shared cells and the cells of every end lane are gathered, since a token may stand
    // on either.
    std::vector<const LDChessboradIndex*> cells(board.ListIndex.begin(), board.ListIndex.end());
    for (const LDListIndex& lane : board.ListEnd)
        cells.insert(cells.end(), lane.List.begin(), lane.List.end());
    for (const LDChessManager* token : tokens) {
        const std::string who =
            seatName(token->ColorEnum) + " token " + std::to_string(token->HouseIndex);
        if (!board.IsRecordConsistent(token)) {
            failures.push_back(where + ": " + who + " has an impossible record");
            continue;
        }
        const LDChessboradIndex* cell = board.CellOf(token);
        // A token without a cell has no listing to compare.
        if (cell == nullptr) continue;
        // A safe cell must list the token exactly once, so a double entry fails as well as a
        // missing one.
        const bool listed = cell->isSafe ? std::count(cell->ChessManagers.begin(),
                                                      cell->ChessManagers.end(), token) == 1
                                         : cell->ChessManager == token;
        if (!listed) failures.push_back(where + ": " + who + " is not on the cell it records");
    }
    // The opposite direction: from the cell to the tokens. A cell still listing one token that has
    // moved away gives listed 1 against standing 0; two tokens on a non-safe cell give 1 against
    // 2.
    for (const LDChessboradIndex* cell : cells) {
        int standing = 0;
        for (const LDChessManager* token : tokens) standing += board.CellOf(token) == cell;
        const std::size_t listed =
            cell->isSafe ? cell->ChessManagers.size() : (cell->ChessManager != nullptr ? 1u : 0u);
        if (static_cast<int>(listed) != standing || (!cell->isSafe && standing > 1))
            failures.push_back(where + ": a cell holds a token that stands elsewhere");
    }
}

}  // namespace

LDOfflineMatchRun::LDOfflineMatchRun(std::filesystem::path folder) : profile_(std::move(folder)) {}

LDOfflineMatchRun::~LDOfflineMatchRun() = default;

// Gives the reason a setup cannot be played, or an empty text when it can. The ranges named in the
// messages are written out by hand, so they must be changed along with the layouts and the
// configured counts.
std::string LDOfflineMatchRun::Refusal(LDRuleEnum rule, int seats, int tokens) {
    if (!LDBoardLayout::IsOffered(rule, seats))
        return std::string(EnumName(rule)) + " is not played with " + std::to_string(seats) +
               (seats == 1 ? " seat (" : " seats (") +
               (rule == LDRuleEnum::INDIA ? "2 to 6" : "4 only") + ")";
    const auto& counts = LDConfig::GAMEPLAY::KEY_COUNT_CHESS;
    if (std::find(counts.begin(), counts.end(), tokens) == counts.end())
        return "a seat plays with 2, 3 or 4 tokens, not " + std::to_string(tokens);
    return {};
}

LDOfflineMatchRun::Result LDOfflineMatchRun::Play(const Options& options) {
    // The dice's own draws count their calls; each match starts the count afresh so that a
    // seed replays its match wherever it runs.
    LDController::Instance()->_CallCount = 0;
    // The profile is pinned, so that no default is drawn from the seeded random mid-run;
    // only what differs is written (every write goes to disk).
    if (LDDataManager::getPlayerChip() != options.bet * 20)
        LDDataManager::setPlayerChip(options.bet * 20);
    if (LDDataManager::getPlayerGem() != 0) LDDataManager::setPlayerGem(0);
    // These values are the same for every match, so one write per run object is enough; chips and
    // gems are compared before each match because play can change them.
    if (!pinned_) {
        pinned_ = true;
        LDDataManager::setPlayerName("Player");
        LDDataManager::setPlayerAvatarID(LDConfig::USER::KEY_LD_BOT_AVATAR_MALE.front());
        LDDataManager::setPlayerColor(LDColorTableEnum::RED);
        LDDataManager::setPlayerTurn(LDTurnEnum::PLAYER_0);
    }
    return playPinned(options);
}

LDOfflineMatchRun::Result LDOfflineMatchRun::playPinned(const Options& options) {
    Result result;
    eng::HeadlessRunner runner(options.framesPerSecond);
    LDBetteryManager::getInstance();
    LDBetteryManager::setModeOnline(false);
    LDBetteryManager::setCurrentRule(options.rule);
    // An index into the configured token counts, not the count itself.
    LDBetteryManager::setCurrentChessCount(options.chessCountIndex);
    LDBetteryManager::setCurrentBettery(options.bet);
    // Table indexes start at two seats: four seats give index 2, and the board wanted below is
    // then "Board2".
    LDBetteryManager::setCurrentTableIndex(options.seats - 2);
    LDTurnManager::getInstance()->setIsAuto(true);
    // Seeded last: whatever the set-up drew (the first match of a process draws defaults)
    // stays out of the match.
    eng::Random::shared().reseed(options.seed);

    CountingMatch* game = nullptr;
    runner.runtime().registerScene("game", [&](eng::Runtime& rt) {
        // The maker runs for each board that is built, but only the one whose name fits the seat
        // count is kept as the match to watch.
        LDGameSceneBuilder::Build(rt, [&](eng::GameObject* object) {
            auto* made = object->add<CountingMatch>();
            if (object->name() == "Board" + std::to_string(options.seats - 2)) game = made;
            made->verbose = &options.verbose;
            made->PeriodicSave = options.periodicSave;
            return made;
        });
    });
    runner.runtime().loadScene("game");
    runner.runtime().time().setTimeScale(options.timeScale);
    // Still null when no board had the expected name; everything below dereferences it.
    if (game == nullptr) {
        result.failures.push_back("no board for this setup");
        return result;
    }

    // The observer is static but captures locals of this call by reference, so it must be cleared
    // before they go out of scope.
    LDChessController::MoveObserver = [&](LDChessController& moved) {
        ++result.moves;
        const LDChessManager* token = moved.ChessManager;
        if (options.verbose) {
            char line[160];
            std::snprintf(line, sizeof line, "%9.2fs    %s throws %d: token %d %s to %d (%s)",
                          runner.runtime().time().time(), seatName(token->ColorEnum).c_str(),
                          game->DiceController->Result, token->HouseIndex,
                          std::string(EnumName(moved.ChessNextStateEnum)).c_str(), token->Index,
                          std::string(EnumName(token->StateEnum)).c_str());
            options.verbose(line);
        }
        // The limit is tested before a check, which may itself add several failures, so the list
        // can end up somewhat longer than ten.
        if (options.checkEveryMove && result.failures.size() < 10)
            checkBoard(*game->ChessboardController, result.failures,
                       "move " + std::to_string(result.moves));
    };
    // Converts match time into the runner's time: 3600 game seconds at scale 10 allow 360. The
    // lower bound avoids dividing by zero.
    const double limit = options.maxGameSeconds / std::max(options.timeScale, 1e-9);
    result.ended = runner.runUntil([&] { return game->isStopped; }, limit);
    LDChessController::MoveObserver = nullptr;
    // The turn manager outlives this run, so automatic play is switched off again for whoever uses
    // it next.
    LDTurnManager::getInstance()->setIsAuto(false);

    result.turns = game->turns;
    result.gameSeconds = runner.runtime().time().time();
    result.stakes = game->StakesTaken;
    result.prizes = game->PrizesPaid;
    if (!result.ended) result.failures.push_back("the match did not end");
    // Done even when the checks after each move are off or the match did not end.
    checkBoard(*game->ChessboardController, result.failures, "end");
    std::set<int> ranks;
    for (const LDPlayerController* seat : eng::live(game->ListPlayer)) {
        const LDPlayerManager& record = seat->PlayerManager;
        result.seats.push_back({record.PlayerColorEnum, record.PlayerName, record.AIStyle,
                                record.isUser, record.WinIndex, record.PlayerChip,
                                record.ChipInGame});
        ranks.insert(record.WinIndex);
    }
    const int seats = static_cast<int>(game->ListPlayer.size());
    // As many different ranks as seats, with lowest 1 and highest the seat count, can only be 1 to
    // n once each. For four seats, 1, 2, 2, 4 leaves three different ranks and fails.
    if (static_cast<int>(ranks.size()) != seats || *ranks.begin() != 1 || *ranks.rbegin() != seats)
        result.failures.push_back("the seats do not hold one rank each");
    // All stakes taken must be paid out again, so chips are neither made nor lost.
    if (result.prizes != result.stakes)
        result.failures.push_back("prizes " + std::to_string(result.prizes) + " != stakes " +
                                  std::to_string(result.stakes));
    return result;
}

}  // namespace TARN::LUDO
