/*
 * Plays random legal moves for several rules and table sizes and checks the board's bookkeeping
 * after each one. The test body stands in for the seats: it throws the dice, asks the board which
 * tokens can run, moves one at random and passes the turn where the board does not. checkBoard()
 * then compares the cells with the tokens in both directions. Matches are set up again until the
 * move budget is spent, and the final counts show that kicks and finishes really occurred.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "BoardFixture.h"
#include "core/LDConfig.h"

namespace {

using namespace TARN::LUDO;
using TARN::LUDO::testing::Table;
using S = LDChessStateEnum;

// One parameter set for the suite. The seat count also picks the track length, at index seats - 2.
struct Layout {
    LDRuleEnum rule;
    int seats;
};

// Everything the board records must agree with the tokens, after every single move.
void checkBoard(Table& table, std::size_t tokenCount, int max, const std::string& where) {
    const LDChessboardController& board = table.board;
    const bool germany = LDBetteryManager::getCurrentRule() == LDRuleEnum::GERMANY;
    const bool china = LDBetteryManager::getCurrentRule() == LDRuleEnum::CHINA;
    const std::vector<LDChessManager*> tokens = board.ReturnListChess();
    ASSERT_EQ(tokens.size(), tokenCount) << where;
    // A set drops repeats, so equal sizes mean that no token is listed twice.
    ASSERT_EQ(std::set(tokens.begin(), tokens.end()).size(), tokenCount) << where;

    // Gathers the shared track and the end lanes into one list, so that both kinds of cell pass
    // the same checks below.
    std::vector<const LDChessboradIndex*> cells(board.ListIndex.begin(), board.ListIndex.end());
    for (const LDListIndex& lane : board.ListEnd)
        cells.insert(cells.end(), lane.List.begin(), lane.List.end());

    for (const LDChessManager* token : tokens) {
        ASSERT_TRUE(board.IsRecordConsistent(token))
            << where << ": seat " << static_cast<int>(token->ColorEnum) << " state "
            << static_cast<int>(token->StateEnum) << " index " << token->Index << " walked "
            << token->CountWalk;
        // The walk may pass the track length by the end lane: with four seats, up to 52 + 4 = 56
        // in Ludo but 40 + 3 = 43 under GERMANY.
        ASSERT_LE(token->CountWalk, germany ? max + 3 : max + 4) << where;
        const LDChessboradIndex* cell = board.CellOf(token);
        // A token without a cell has nothing more to compare here.
        if (cell == nullptr) continue;
        // A safe cell keeps its tokens in a list, where this one must appear exactly once. Other
        // cells hold a single token through isFill and ChessManager.
        const bool listed = cell->isSafe ? std::count(cell->ChessManagers.begin(),
                                                      cell->ChessManagers.end(), token) == 1
                                         : cell->isFill && cell->ChessManager == token;
        ASSERT_TRUE(listed) << where << ": a token's cell does not hold it";
    }
    // The reverse direction: counting the tokens that claim a cell finds stale entries, which the
    // loop over tokens cannot see.
    for (const LDChessboradIndex* cell : cells) {
        int standing = 0;
        for (const LDChessManager* token : tokens) standing += board.CellOf(token) == cell;
        if (!cell->isSafe) {
            ASSERT_LE(standing, 1) << where << ": two tokens on a non-safe cell";
            ASSERT_EQ(cell->isFill, standing == 1) << where;
            ASSERT_TRUE(cell->ChessManagers.empty()) << where;
        } else {
            ASSERT_EQ(static_cast<int>(cell->ChessManagers.size()), standing)
                << where << ": a stack lists a token that is elsewhere";
            // Aeroplane stacks mark the cell; Ludo stacks never do, so nothing is kicked there.
            ASSERT_EQ(cell->isFill, china && standing > 0) << where;
        }
    }
    for (LDTurnEnum winner : table.game.winners)
        for (const LDChessManager* token : board.ReturnCurrentListChess(winner))
            ASSERT_EQ(token->StateEnum, S::END) << where << ": a finished seat lost a token";
}

class RandomPlay : public ::testing::TestWithParam<Layout> {};

TEST_P(RandomPlay, ThousandsOfRandomLegalMovesKeepTheBoardSound) {
    const Layout layout = GetParam();
    constexpr int kMoves = 4000;
    // A fixed seed per layout makes a failure repeatable. Seat counts stay below ten, so rule * 10
    // + seats differs for each layout.
    std::mt19937 random(20261222u + static_cast<unsigned>(layout.rule) * 10 + layout.seats);
    std::uniform_int_distribution<int> face(1, 6);
    int moves = 0, matches = 0, kicks = 0, finished = 0;
    while (moves < kMoves) {
        Table table(layout.rule, layout.seats, matches % 3);
        const int max = LDConfig::GAMEPLAY::KEY_INDEX_MAX()[layout.seats - 2];
        const std::size_t tokenCount = table.board.ReturnListChess().size();
        LDTurnManager& turns = *LDTurnManager::getInstance();
        int sixes = 0;
        ++matches;
        // A match ends when one player is left, when the move budget is used up, or after 20000
        // throws, which bounds a match that does not finish.
        for (int throws = 0; throws < 20000 && turns.getListPlayer().size() > 1 && moves < kMoves;
             ++throws) {
            const LDTurnEnum seat = turns.getCurrentTurn();
            const int dice = face(random);
            sixes = dice == 6 ? sixes + 1 : 0;
            // A third six in a row costs the seat its turn without a move, and under CHINA its
            // tokens are sent through ChinaAllChessDie as well.
            if (sixes == 3) {
                if (layout.rule == LDRuleEnum::CHINA) table.board.ChinaAllChessDie(seat);
                sixes = 0;
                turns.NextTurn();
                continue;
            }
            table.dice.Result = dice;
            // The suggestion must follow the throw and come before the query, which returns the
            // tokens that can run with this result.
            table.board.SuggestAWay(seat);
            const std::vector<LDChessManager*> movable =
                table.board.ReturnCurrentListChessCanRun(seat);
            if (movable.empty()) {
                // A six with no movable token keeps the turn, and it still counts towards three in
                // a row.
                if (dice != 6) {
                    sixes = 0;
                    turns.NextTurn();
                }
                continue;
            }
            LDChessManager* chosen =
                movable[std::uniform_int_distribution<std::size_t>(0, movable.size() - 1)(random)];
            // Read before ChessRun, which carries out the planned step and may change it.
            kicks += chosen->Controller()->ChessNextStateEnum == LDChessNextStateEnum::KICK;
            const std::size_t winnersBefore = table.game.winners.size();
            table.board.ChessRun(chosen);
            // Uses the seat saved before the throw, because the current turn may already have
            // moved on.
            table.board.ClearSuggestChess(seat);
            ++moves;
            // Outside Ludo the seat, not the board, passes the turn after a throw below six.
            if (layout.rule != LDRuleEnum::INDIA && dice != 6 && turns.getCurrentTurn() == seat)
                turns.NextTurn();
            // A longer winners list means this move brought the seat home. The turn is moved off
            // the seat before the seat is removed from the order.
            if (table.game.winners.size() > winnersBefore) {
                ++finished;
                if (turns.getCurrentTurn() == seat) turns.NextTurn();
                turns.RemovePlayer(seat);
                sixes = 0;
            }
            if (turns.getCurrentTurn() != seat) sixes = 0;
            checkBoard(table, tokenCount, max,
                       "match " + std::to_string(matches) + " move " + std::to_string(moves));
            // A failed ASSERT only leaves checkBoard, so the loop has to stop itself.
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    // The run exercised what it is meant to.
    EXPECT_GT(kicks, 20);
    EXPECT_GT(finished, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLayout, RandomPlay,
    ::testing::Values(Layout{LDRuleEnum::INDIA, 2}, Layout{LDRuleEnum::INDIA, 3},
                      Layout{LDRuleEnum::INDIA, 4}, Layout{LDRuleEnum::INDIA, 5},
                      Layout{LDRuleEnum::INDIA, 6}, Layout{LDRuleEnum::CHINA, 4},
                      Layout{LDRuleEnum::GERMANY, 4}),
    [](const auto& info) {
        // Test names may hold only letters and digits, so the suffix is built like Ludo4 or
        // Aeroplane4.
        const char* rule = info.param.rule == LDRuleEnum::INDIA   ? "Ludo"
                           : info.param.rule == LDRuleEnum::CHINA ? "Aeroplane"
                                                                  : "DontGetAngry";
        return std::string(rule) + std::to_string(info.param.seats);
    });

}  // namespace
