/*
 * Checks the move rules of three board games, Ludo (INDIA), Don't Get Angry (GERMANY) and
 * Aeroplane (CHINA), and how the board shows the result. A typical test builds a Table, puts
 * tokens on cells with a walked count, rolls for a seat, reads the prepared move from the token's
 * controller and then plays it. Rolling only prepares: the token records, the kicked tokens, the
 * turn and the sounds are checked after the play. A roll that is not played is cleared before the
 * same seat rolls again. Animated effects need the table's runner to advance time, while records
 * change at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BoardFixture.h"
#include "core/LDConfig.h"
#include "engine/Animator.h"
#include "engine/Image.h"

namespace {

using namespace TARN::LUDO;
using TARN::LUDO::testing::Table;
using S = LDChessStateEnum;
using N = LDChessNextStateEnum;
using ACTION = LDEnumActionEmojiChat::ACTION;

// One row of the move table: a token's place before the throw and what the throw must prepare. A
// refused row stops after canRun, because the test returns before it reads the remaining fields,
// so their defaults are never compared.
struct MoveCase {
    const char* name;
    LDRuleEnum rule;
    int seat;
    S state;
    // The index is a track cell for S::RUN and a lane cell for S::IN_STABLE, so the same number
    // can mean two places. countWalk must agree with it: in Ludo lane cell 2 goes with 53, since
    // the lane begins at 51.
    int index, countWalk, dice;
    bool canRun;
    S nextState = S::WAIT;
    N next = N::UNKNOWN;
    // pathLength counts the cells visited, with a jump or a flight as one entry each. In Aeroplane
    // a 3 from cell 12 takes three steps to 15, jumps to 19 and flies to 31, so the path has 5
    // entries while the walked count grows by 19, from 11 to 30.
    int nextIndex = -1, nextCountWalk = -1, pathLength = 0;
};

// To add a row, derive the track cell from the walked count. Ludo uses (1 + 13 * seat + walked) %
// 52, so seat 1 at 37 stands on 51 and a 2 brings it to cell 1. Don't Get Angry uses (10 * seat +
// walked) % 40. Aeroplane follows the Ludo formula once a token has left its take-off cell, which
// is 52 + seat with a walked count of 0. Lane cells are the walked count minus 51, or minus 40 in
// Don't Get Angry.
const MoveCase kMoves[] = {
    // Ludo, four seats: 51 track cells walked, then the 6-cell lane by exact count.
    {"LudoSixFromFiftyFinishes", LDRuleEnum::INDIA, 0, S::RUN, 51, 50, 6, true, S::END, N::END, 5,
     56, 6},
    {"LudoOneFromFiftyEntersTheLane", LDRuleEnum::INDIA, 0, S::RUN, 51, 50, 1, true, S::IN_STABLE,
     N::IN_STABLE, 0, 51, 1},
    {"LudoLaneOvershootIsRefused", LDRuleEnum::INDIA, 0, S::IN_STABLE, 2, 53, 4, false},
    {"LudoExactCountInTheLaneFinishes", LDRuleEnum::INDIA, 0, S::IN_STABLE, 2, 53, 3, true, S::END,
     N::END, 5, 56, 3},
    {"LudoPlainMove", LDRuleEnum::INDIA, 0, S::RUN, 11, 10, 3, true, S::RUN, N::RUN, 14, 13, 3},
    {"LudoWrapsFromTheLastCellToTheFirst", LDRuleEnum::INDIA, 1, S::RUN, 51, 37, 2, true, S::RUN,
     N::RUN, 1, 39, 2},
    // Don't Get Angry: 40 track cells all walked, 4 lane cells, no overshoot.
    {"GermanyFiveFromThirtyEightFinishesOnTheLastLaneCell", LDRuleEnum::GERMANY, 0, S::RUN, 38, 38,
     5, true, S::END, N::END, 3, 43, 5},
    {"GermanySixFromThirtyEightIsRefused", LDRuleEnum::GERMANY, 0, S::RUN, 38, 38, 6, false},
    {"GermanyOneFromThirtyEightStaysOnTheTrack", LDRuleEnum::GERMANY, 0, S::RUN, 38, 38, 1, true,
     S::RUN, N::RUN, 39, 39, 1},
    {"GermanyTwoFromThirtyEightEntersTheLane", LDRuleEnum::GERMANY, 0, S::RUN, 38, 38, 2, true,
     S::IN_STABLE, N::IN_STABLE, 0, 40, 2},
    {"GermanyWraps", LDRuleEnum::GERMANY, 2, S::RUN, 38, 18, 3, true, S::RUN, N::RUN, 1, 21, 3},
    // Aeroplane: take-off cells count from the seat's first loop cell; own colours jump.
    {"AeroplaneTakeOffWithOne", LDRuleEnum::CHINA, 0, S::RUN, 52, 0, 1, true, S::RUN, N::RUN, 2, 1,
     1},
    {"AeroplaneTakeOffOfSeatTwo", LDRuleEnum::CHINA, 2, S::RUN, 54, 0, 1, true, S::RUN, N::RUN, 28,
     1, 1},
    {"AeroplaneJumpOntoTheFlyingCellThenFlies", LDRuleEnum::CHINA, 0, S::RUN, 12, 11, 3, true,
     S::RUN, N::RUN, 31, 30, 5},
    {"AeroplaneOtherColourIsAPlainMove", LDRuleEnum::CHINA, 0, S::RUN, 12, 11, 2, true, S::RUN,
     N::RUN, 14, 13, 2},
    {"AeroplaneOwnColourJumpsFour", LDRuleEnum::CHINA, 0, S::RUN, 2, 1, 1, true, S::RUN, N::RUN, 7,
     6, 2},
    {"AeroplaneFlyingCellFliesThenJumps", LDRuleEnum::CHINA, 0, S::RUN, 16, 15, 3, true, S::RUN,
     N::RUN, 35, 34, 5},
    {"AeroplaneNoJumpIntoTheLane", LDRuleEnum::CHINA, 0, S::RUN, 47, 46, 4, true, S::RUN, N::RUN,
     51, 50, 4},
    {"AeroplaneLaneByExactCount", LDRuleEnum::CHINA, 0, S::RUN, 51, 50, 6, true, S::END, N::END, 5,
     56, 6},
    {"AeroplaneLaneOvershootIsRefused", LDRuleEnum::CHINA, 0, S::IN_STABLE, 1, 52, 5, false},
};

// Adds nothing to the gtest base; it exists so that the parameterised test and its rows share a
// suite name.
class MoveTable : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTable, PreparesTheMove) {
    const MoveCase& c = GetParam();
    Table table(c.rule, 4);
    table.put(c.seat, 0, c.state, c.index, c.countWalk);
    table.roll(c.seat, c.dice);
    const LDChessController* move = table.move(c.seat, 0);
    ASSERT_EQ(move->CanRunMove(), c.canRun);
    if (!c.canRun) {
        EXPECT_TRUE(move->NextStep.empty());
        return;
    }
    // These values are read before the play: the controller's ChessStateEnum already holds the
    // state the token will have afterwards, while the token's own record is compared only after
    // table.play.
    EXPECT_EQ(move->ChessStateEnum, c.nextState);
    EXPECT_EQ(move->ChessNextStateEnum, c.next);
    EXPECT_EQ(move->NextIndex, c.nextIndex);
    EXPECT_EQ(move->NextCountWalk, c.nextCountWalk);
    // This has to be an ASSERT, since back() on an empty path below would be undefined behaviour.
    ASSERT_EQ(static_cast<int>(move->NextStep.size()), c.pathLength);
    // The path ends on the destination cell of the right list.
    const LDChessboradIndex* last = move->NextStep.back();
    // Track and lane cells both count from 0, so CellIndex alone cannot tell them apart. LaneOwner
    // settles it: the seat for a lane cell, UNKNOW for a track cell.
    const bool inLane = c.nextState == S::IN_STABLE || c.nextState == S::END;
    EXPECT_EQ(last->LaneOwner, inLane ? static_cast<LDTurnEnum>(c.seat) : LDTurnEnum::UNKNOW);
    EXPECT_EQ(last->CellIndex, c.nextIndex);

    // Recording the move puts the token there with the prepared walked count.
    table.play(c.seat, 0);
    const LDChessManager* token = table.chess(c.seat, 0);
    EXPECT_EQ(token->StateEnum, c.nextState);
    EXPECT_EQ(token->Index, c.nextIndex);
    EXPECT_EQ(token->CountWalk, c.nextCountWalk);
    EXPECT_TRUE(table.board.IsRecordConsistent(token));
    EXPECT_EQ(table.board.CellOf(token), last);
}

// The row's name becomes part of the gtest name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, MoveTable, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LudoRules, StartingNeedsASixAndAFreeOwnStartCell) {
    Table table(LDRuleEnum::INDIA, 4);
    table.roll(0, 5);
    EXPECT_FALSE(table.board.CheckListHouseCanRun(LDTurnEnum::PLAYER_0));
    // The 5 was never played, so its prepared choices are dropped before the seat rolls again.
    table.board.ClearSuggestChess(LDTurnEnum::PLAYER_0);

    table.roll(0, 6);
    EXPECT_EQ(table.board.NumberHorseCanRun(LDTurnEnum::PLAYER_0), 4);
    EXPECT_TRUE(table.board.IsHorseCanStart(LDTurnEnum::PLAYER_0));
    EXPECT_EQ(table.move(0, 0)->NextIndex, 1);
    // A start is prepared with a walked count of -1, the value of a token in its house. The count
    // becomes 0 only when the start is played, as the next test checks at its end.
    EXPECT_EQ(table.move(0, 0)->NextCountWalk, -1);
    table.board.ClearSuggestChess(LDTurnEnum::PLAYER_0);

    // On a non-safe start cell an own token blocks the house; an opponent is kicked.
    table.board.ListIndex[1]->isSafe = false;
    table.put(0, 0, S::RUN, 1, 0);
    table.roll(0, 6);
    EXPECT_FALSE(table.move(0, 1)->CanRunMove());
    // The token on the start cell can still walk its six; only the ones in the house are held back
    // by it.
    EXPECT_TRUE(table.move(0, 0)->CanRunMove());
    EXPECT_TRUE(table.board.IsHorseInStart(LDTurnEnum::PLAYER_0));
    table.board.ClearSuggestChess(LDTurnEnum::PLAYER_0);

    // The cell is emptied before its token is put back in the house, so that the next roll finds
    // just the opponent there.
    table.board.ListIndex[1]->SetBlank();
    table.put(0, 0, S::WAIT, 0, -1);
    // Seat 2 starts on cell 27, so 26 cells further it stands on (27 + 26) % 52 = 1, the start
    // cell of seat 0.
    LDChessManager* victim = table.put(2, 0, S::RUN, 1, 26);
    table.roll(0, 6);
    EXPECT_EQ(table.move(0, 0)->ChessNextStateEnum, N::KICK);
    table.play(0, 0);
    EXPECT_EQ(victim->StateEnum, S::WAIT);
    EXPECT_EQ(victim->CountWalk, -1);
    EXPECT_EQ(table.board.ListIndex[1]->ChessManager, table.chess(0, 0));
    ASSERT_EQ(table.game.kicks.size(), 1u);
    // The pair is the kicker first, then the seat that was kicked.
    EXPECT_EQ(table.game.kicks[0], std::pair(LDTurnEnum::PLAYER_0, LDTurnEnum::PLAYER_2));
    EXPECT_EQ(table.turn(), LDTurnEnum::PLAYER_0);
}

TEST(LudoRules, TurnIsKeptAfterASixAKickAStartOrAFinishAndPassedOtherwise) {
    struct Case {
        const char* name;
        int countWalk, dice;
        bool opponentOnDestination;
        bool keeps;
    };
    // "three onto the star" walks from 5 to 8, which is safe cell 9: stopping there does not earn
    // another turn. "finish with three" goes from lane cell 2 to 5 and keeps the turn without a
    // six or a kick.
    const Case cases[] = {
        {"kick after three", 15, 3, true, true},   {"plain three", 15, 3, false, false},
        {"plain six", 15, 6, false, true},         {"three onto the star", 5, 3, false, false},
        {"finish with three", 53, 3, false, true}, {"lane step", 51, 1, false, false},
    };
    // Each case gets its own table, so neither tokens nor the turn carry over from the case
    // before.
    for (const Case& c : cases) {
        Table table(LDRuleEnum::INDIA, 4);
        const S state = c.countWalk >= 51 ? S::IN_STABLE : S::RUN;
        // Turns the walked count into a cell for seat 0: 15 gives track cell 16, and 53 gives lane
        // cell 2.
        table.put(0, 0, state, state == S::RUN ? 1 + c.countWalk : c.countWalk - 51, c.countWalk);
        if (c.opponentOnDestination) table.put(1, 0, S::RUN, 1 + c.countWalk + c.dice, 39);
        table.roll(0, c.dice);
        ASSERT_TRUE(table.move(0, 0)->CanRunMove()) << c.name;
        table.play(0, 0);
        EXPECT_EQ(table.turn() == LDTurnEnum::PLAYER_0, c.keeps) << c.name;
    }

    // A start has no walked count to begin from, so it does not fit the case table and is checked
    // apart.
    Table start(LDRuleEnum::INDIA, 4);
    start.roll(0, 6);
    start.play(0, 0);
    EXPECT_EQ(start.turn(), LDTurnEnum::PLAYER_0) << "a token brought out keeps the turn";
    EXPECT_EQ(start.chess(0, 0)->CountWalk, 0);
}

TEST(LudoRules, SafeCellsStackTokensOfAnySeatAndSpreadThem) {
    Table table(LDRuleEnum::INDIA, 4);
    LDChessboradIndex* star = table.board.ListIndex[9];
    ASSERT_TRUE(star->isSafe);
    // Seat 1 has walked 47 cells from its start on 14, which gives 61 % 52 = 9, the star that seat
    // 0 reaches with a 3 from cell 6.
    table.put(1, 0, S::RUN, 9, 47);
    table.put(0, 0, S::RUN, 6, 5);
    table.roll(0, 3);
    EXPECT_EQ(table.move(0, 0)->ChessNextStateEnum, N::RUN);
    table.play(0, 0);
    ASSERT_EQ(star->ChessManagers.size(), 2u);
    // A safe cell keeps its tokens in ChessManagers and stays unfilled even with two on it;
    // otherwise it would count as taken for the next arrival.
    EXPECT_FALSE(star->isFill);
    for (int i = 0; i < 2; ++i) {
        const LDChessManager* token = star->ChessManagers[i];
        EXPECT_FLOAT_EQ(token->Scale(), 0.65f);
        EXPECT_FLOAT_EQ(token->transform().position().y, star->transform().position().y);
        // Two tokens split the cell's width into thirds and stand 1/6 left and right of the
        // centre. Their scale of 0.65 is 1.3 divided by the number of tokens.
        EXPECT_DOUBLE_EQ(token->transform().position().x,
                         star->transform().position().x - 0.5 + (i + 1) / 3.0);
    }
    // The other token leaves: the one left is full size in the middle again.
    table.roll(1, 2);
    table.play(1, 0);
    ASSERT_EQ(star->ChessManagers.size(), 1u);
    EXPECT_FLOAT_EQ(table.chess(0, 0)->Scale(), 1);
    EXPECT_EQ(table.chess(0, 0)->transform().position(), star->transform().position());
}

TEST(LudoRules, OwnTokensNeverShareANonSafeCell) {
    Table table(LDRuleEnum::INDIA, 4);
    table.put(0, 0, S::RUN, 16, 15);
    table.put(0, 1, S::RUN, 19, 18);
    table.roll(0, 3);
    // 16 + 3 lands on the seat's other token on 19 and is refused, while that token itself is free
    // to go on to 22.
    EXPECT_FALSE(table.move(0, 0)->CanRunMove());
    EXPECT_TRUE(table.move(0, 1)->CanRunMove());
    // Passing over them is fine.
    table.board.ClearSuggestChess(LDTurnEnum::PLAYER_0);
    table.roll(0, 4);
    EXPECT_EQ(table.move(0, 0)->NextIndex, 20);
}

// Reactions belong to the preparation of a move, not to its playing, so no move is played in this
// test. The first finish is reported once even when the same throw is prepared twice.
TEST(MoveRules, PreparedKicksAndFirstFinishReactOnce) {
    Table table(LDRuleEnum::INDIA, 4);
    table.put(0, 0, S::RUN, 16, 15);
    table.put(2, 0, S::RUN, 19, 44);
    table.put(0, 1, S::RUN, 51, 50);
    table.roll(0, 3);
    const std::vector<std::pair<ACTION, LDTurnEnum>> kickReaction = {
        {ACTION::HORSE_KICKED_FUNNY, LDTurnEnum::PLAYER_0},
        {ACTION::HORSE_KICKED_ANGRY, LDTurnEnum::PLAYER_2},
    };
    // The order matters in this comparison: the kicking seat laughs first, then the kicked seat
    // gets angry.
    EXPECT_EQ(table.game.reactions, kickReaction);
    EXPECT_TRUE(table.board.WayChessController->IsColor()) << "the person's kick tints red";

    // Clearing the suggestion does not empty the recorded reactions, so the test drops them itself
    // to see just those of the sixes.
    table.board.ClearSuggestChess(LDTurnEnum::PLAYER_0);
    table.game.reactions.clear();
    table.roll(0, 6);
    table.board.ClearSuggestChess(LDTurnEnum::PLAYER_0);
    // Token 1 can again finish from 50 with a 6, yet the list below holds a single reaction
    // because isFirstHorse was set by the roll before.
    table.roll(0, 6);
    const std::vector<std::pair<ACTION, LDTurnEnum>> finish = {
        {ACTION::HORSE_FIRST_FINISH, LDTurnEnum::PLAYER_0}};
    EXPECT_EQ(table.game.reactions, finish);
    EXPECT_TRUE(table.game.isFirstHorse);

    // A computer seat's kick reacts but does not tint.
    table.board.WayChessController->setIsColor(false);
    table.put(1, 0, S::RUN, 20, 6);
    table.put(3, 0, S::RUN, 23, 35);
    table.roll(1, 3);
    EXPECT_EQ(table.move(1, 0)->ChessNextStateEnum, N::KICK);
    EXPECT_FALSE(table.board.WayChessController->IsColor());
}

TEST(MoveRules, SeatQuestions) {
    Table table(LDRuleEnum::INDIA, 4);
    LDTurnEnum me = LDTurnEnum::PLAYER_0;
    table.put(0, 0, S::RUN, 11, 10);
    table.put(0, 1, S::RUN, 21, 20);
    table.put(0, 2, S::RUN, 31, 30);
    table.put(1, 0, S::RUN, 15, 1);
    table.put(2, 0, S::RUN, 25, 50);
    // With a 4, token 0 goes from 11 to 15 and token 1 from 21 to 25, both onto opponents, while
    // token 2 goes from 31 to 35, an empty cell.
    table.roll(0, 4);
    EXPECT_EQ(table.board.NumberHorseCanRun(me), 3);
    EXPECT_FALSE(table.board.AllHorseCanRunSame(me));
    EXPECT_FALSE(table.board.IsHorseCanStart(me));
    EXPECT_FALSE(table.board.IsHorseInStart(me));
    EXPECT_EQ(table.board.NumberCanKick(me), 2);
    // Two kicks: the plain move is withdrawn and the seat must choose.
    EXPECT_FALSE(table.board.IsHorseCanKick(me));
    EXPECT_FALSE(table.move(0, 2)->ButtonInteractable);
    EXPECT_TRUE(table.move(0, 0)->ButtonInteractable);
    EXPECT_TRUE(table.move(0, 1)->ButtonInteractable);
    // The withdrawn token is still in the list of tokens that can run; only its button was
    // switched off.
    EXPECT_EQ(table.board.ReturnCurrentListChessCanRun(me),
              (std::vector{table.chess(0, 0), table.chess(0, 1), table.chess(0, 2)}));

    table.board.ClearSuggestChess(me);
    table.board.ListIndex[25]->SetBlank();
    table.put(2, 0, S::WAIT, 0, -1);
    table.roll(0, 4);
    // With a single kick left the answer is true, and the plain move keeps its button.
    EXPECT_TRUE(table.board.IsHorseCanKick(me));
    EXPECT_TRUE(table.move(0, 2)->ButtonInteractable);

    // The person's offered tokens get the pointer and the front layer; computers' do not.
    EXPECT_TRUE(table.move(0, 0)->ArrowActive);
    EXPECT_EQ(table.move(0, 0)->CanvasOrder, 10000);
    EXPECT_FLOAT_EQ(table.chess(0, 0)->Scale(), 1.2f);
    table.put(1, 1, S::RUN, 30, 16);
    table.roll(1, 2);
    EXPECT_TRUE(table.move(1, 1)->CanRunMove());
    // A computer's token can have a prepared move and still not be clickable, so CanRunMove and
    // ButtonInteractable must not stand in for each other.
    EXPECT_FALSE(table.move(1, 1)->ButtonInteractable);

    const std::vector<LDChessManager*> lane = {table.chess(3, 0), table.chess(3, 1)};
    EXPECT_TRUE(LDChessboardController::CheckChessAllWait(lane));
    EXPECT_FALSE(LDChessboardController::CheckChessAllInTable(lane));
    table.put(3, 0, S::IN_STABLE, 1, 52);
    table.put(3, 1, S::END, 5, 56);
    // Finished tokens count as being in the lane as well, so one at S::IN_STABLE and one at S::END
    // together pass.
    EXPECT_TRUE(LDChessboardController::CheckChessAllInTable(lane));
    EXPECT_TRUE(LDChessboardController::SpecicalResultDice(6));
    EXPECT_FALSE(LDChessboardController::SpecicalResultDice(5));
}

TEST(MoveRules, EquivalentTokensAreAllTheSame) {
    Table table(LDRuleEnum::INDIA, 4);
    table.roll(0, 6);
    EXPECT_TRUE(table.board.AllHorseCanRunSame(LDTurnEnum::PLAYER_0));
    table.board.ClearSuggestChess(LDTurnEnum::PLAYER_0);
    table.roll(0, 3);
    EXPECT_EQ(table.board.NumberHorseCanRun(LDTurnEnum::PLAYER_0), 0);
    // The answer is true as well when no token can move at all. Code that needs a move has to look
    // at NumberHorseCanRun too.
    EXPECT_TRUE(table.board.AllHorseCanRunSame(LDTurnEnum::PLAYER_0));
}

TEST(GermanyRules, TokensFinishOnceEveryLaneCellBeyondIsFilled) {
    Table table(LDRuleEnum::GERMANY, 4);
    table.put(0, 1, S::END, 3, 43);
    table.put(0, 2, S::END, 2, 42);
    table.put(0, 0, S::RUN, 38, 38);
    // 38 + 3 = 41 is lane cell 1. Cells 2 and 3 beyond it hold finished tokens, so nothing is left
    // to walk to and the token finishes short of the last cell.
    table.roll(0, 3);
    EXPECT_EQ(table.move(0, 0)->ChessNextStateEnum, N::END) << "lane cell 1 with 2 and 3 filled";
    table.board.ClearSuggestChess(LDTurnEnum::PLAYER_0);
    table.roll(0, 2);
    EXPECT_EQ(table.move(0, 0)->ChessNextStateEnum, N::IN_STABLE) << "lane cell 0, 1 empty";
    table.play(0, 0);
    EXPECT_EQ(table.chess(0, 0)->StateEnum, S::IN_STABLE);

    // Filling the gap packs the lane: the token behind is finished too.
    table.put(0, 3, S::RUN, 37, 37);
    table.roll(0, 4);
    ASSERT_EQ(table.move(0, 3)->NextIndex, 1);
    EXPECT_EQ(table.move(0, 3)->ChessNextStateEnum, N::END);
    table.play(0, 3);
    EXPECT_EQ(table.chess(0, 0)->StateEnum, S::END);
    EXPECT_EQ(table.game.winners, std::vector{LDTurnEnum::PLAYER_0});
}

TEST(GermanyRules, StartKicksAnOpponentAndIsBlockedByAnOwnToken) {
    Table table(LDRuleEnum::GERMANY, 4);
    table.put(0, 0, S::RUN, 0, 0);
    table.roll(0, 6);
    EXPECT_FALSE(table.move(0, 1)->CanRunMove());
    table.board.ClearSuggestChess(LDTurnEnum::PLAYER_0);
    table.board.ListIndex[0]->SetBlank();
    table.put(0, 0, S::WAIT, 0, -1);

    // Seat 1 starts on cell 10, so after 30 cells it stands on (10 + 30) % 40 = 0, the start cell
    // of seat 0.
    LDChessManager* victim = table.put(1, 0, S::RUN, 0, 30);
    table.roll(0, 6);
    EXPECT_EQ(table.move(0, 0)->ChessNextStateEnum, N::KICK);
    table.play(0, 0);
    EXPECT_EQ(victim->StateEnum, S::WAIT);
    EXPECT_EQ(table.board.ListIndex[0]->ChessManager, table.chess(0, 0));
    // Don't Get Angry never passes the turn from the board.
    EXPECT_EQ(table.turn(), LDTurnEnum::PLAYER_0);
}

TEST(AeroplaneRules, LandingOnAStackKicksItAllWithoutTheFinishingSound) {
    Table table(LDRuleEnum::CHINA, 4);
    LDChessManager* a = table.put(1, 0, S::RUN, 18, 4);
    LDChessManager* b = table.put(1, 1, S::RUN, 18, 4);
    table.put(0, 0, S::RUN, 16, 15);
    // 15 + 2 = 17 walked is not an own colour of seat 0, so the token stops on 18 without a jump
    // and meets both opponents.
    table.roll(0, 2);
    EXPECT_EQ(table.move(0, 0)->ChessNextStateEnum, N::KICK);
    table.play(0, 0);
    EXPECT_EQ(a->StateEnum, S::WAIT);
    EXPECT_EQ(b->StateEnum, S::WAIT);
    const LDChessboradIndex* cell = table.board.ListIndex[18];
    EXPECT_EQ(cell->ChessManagers, std::vector{table.chess(0, 0)});
    EXPECT_TRUE(cell->isFill);
    // The kick sound plays once for each token sent home, hence two for one landing.
    EXPECT_EQ(std::count(table.sounds.begin(), table.sounds.end(), LDSoundEnum::KICK_CHESS), 2);
    EXPECT_EQ(std::count(table.sounds.begin(), table.sounds.end(), LDSoundEnum::WIN_CHESS), 0);
    // The records went home at once; the pictures travel about a second to their slots.
    const eng::Vec3 slot =
        table.board.ReturnCurrentListHouse(LDTurnEnum::PLAYER_1)[0]->transform().position();
    // Half a second in, the picture is still under way although the record already says S::WAIT.
    // After another full second it has to be exactly on the slot at full size.
    table.runner.runFor(0.5);
    EXPECT_NE(a->transform().position(), slot);
    table.runner.runFor(1);
    EXPECT_EQ(a->transform().position(), slot);
    EXPECT_DOUBLE_EQ(a->Scale(), 1);
    EXPECT_EQ(table.turn(), LDTurnEnum::PLAYER_0);
}

TEST(AeroplaneRules, OwnStacksGrowAndAJumpCanEndOnAnOpponent) {
    Table table(LDRuleEnum::CHINA, 4);
    table.put(0, 1, S::RUN, 14, 13);
    table.put(0, 0, S::RUN, 12, 11);
    table.roll(0, 2);
    EXPECT_EQ(table.move(0, 0)->ChessNextStateEnum, N::RUN);
    // The 2 ends on cell 14, where the seat's own token stands. Ludo refuses such a move on a cell
    // that is not safe; here the two form a stack.
    table.play(0, 0);
    EXPECT_EQ(table.board.ListIndex[14]->ChessManagers.size(), 2u);

    // Landing on an own colour jumps 4; an opponent there is kicked.
    table.put(2, 0, S::RUN, 11, 10);
    table.put(0, 2, S::RUN, 6, 5);
    // A 1 from 6 lands on 7 with 6 walked, an own colour, and the jump of 4 carries the token on
    // to 11. The kick is decided at the end of the jump, not on the cell the die reached.
    table.roll(0, 1);
    const LDChessController* move = table.move(0, 2);
    EXPECT_EQ(move->ChessNextStateEnum, N::KICK);
    EXPECT_EQ(move->NextIndex, 11);
    EXPECT_EQ(move->NextCountWalk, 10);
}

TEST(AeroplaneRules, TakeOffIsNeverBlockedAndTheLastLaneCellSendsTheTokenHome) {
    Table table(LDRuleEnum::CHINA, 4);
    table.put(0, 0, S::RUN, 52, 0);
    table.roll(0, 6);
    EXPECT_EQ(table.move(0, 1)->ChessNextStateEnum, N::START);
    // The take-off cell of seat 0 is 52, outside the loop of cells 0 to 51, and it already holds
    // the seat's first token.
    EXPECT_EQ(table.move(0, 1)->NextIndex, 52);
    table.play(0, 1);
    EXPECT_EQ(table.board.ListIndex[52]->ChessManagers.size(), 2u);

    table.put(0, 2, S::IN_STABLE, 3, 54);
    table.roll(0, 2);
    ASSERT_EQ(table.move(0, 2)->ChessNextStateEnum, N::END);
    table.play(0, 2);
    const LDChessManager* done = table.chess(0, 2);
    // The record stays finished while the picture returns to the token's house slot, so the
    // position on screen does not tell a finished token from a waiting one; StateEnum and ShowsEnd
    // do.
    EXPECT_EQ(done->StateEnum, S::END);
    EXPECT_TRUE(done->Controller()->ShowsEnd);
    table.runner.runFor(1.1);
    EXPECT_EQ(done->transform().position(),
              table.board.ReturnCurrentListHouse(LDTurnEnum::PLAYER_0)[2]->transform().position());
}

TEST(AeroplaneRules, ThirdSixSendsTrackAndLaneTokensHome) {
    Table table(LDRuleEnum::CHINA, 4);
    table.put(0, 0, S::RUN, 20, 19);
    table.put(0, 1, S::IN_STABLE, 2, 53);
    table.put(0, 2, S::END, 5, 56);
    // Called directly, without three rolls. It takes back the tokens on the track and in the lane
    // but leaves the finished one alone.
    table.board.ChinaAllChessDie(LDTurnEnum::PLAYER_0);
    for (int slot : {0, 1}) {
        EXPECT_EQ(table.chess(0, slot)->StateEnum, S::WAIT);
        EXPECT_TRUE(table.board.IsRecordConsistent(table.chess(0, slot)));
    }
    EXPECT_EQ(table.chess(0, 2)->StateEnum, S::END);
    EXPECT_TRUE(table.board.ListIndex[20]->ChessManagers.empty());
    EXPECT_FALSE(table.board.ListIndex[20]->isFill);
    // The lane cell must be emptied along with the token record, or it would go on listing a token
    // that is back in its house.
    EXPECT_TRUE(table.board.ReturnCurrentListEnd(LDTurnEnum::PLAYER_0)[2]->ChessManagers.empty());
}

TEST(AeroplaneRules, OnlineThrowOtherThanSixPassesTheTurnAfterTheMove) {
    Table table(LDRuleEnum::CHINA, 4);
    // The mode is set on the class, not on this table, so it is switched back at the end for the
    // tests that follow.
    LDBetteryManager::setModeOnline(true);
    table.players[0]->CountTurn = 2;
    table.put(0, 0, S::RUN, 12, 11);
    table.roll(0, 2);
    table.play(0, 0);
    // The count of 2 set above returns to 0 as the turn passes, so the seat begins its next turn
    // afresh.
    EXPECT_EQ(table.players[0]->CountTurn, 0);
    EXPECT_EQ(table.turn(), LDTurnEnum::PLAYER_1);
    LDBetteryManager::setModeOnline(false);
}

TEST(MoveRules, LastTokenHomeWinsAndTheLastOneInTheLaneCheers) {
    // The third argument gives each seat two tokens here, so seat 0 wins when both have finished.
    Table table(LDRuleEnum::INDIA, 4, 0);
    table.put(0, 0, S::RUN, 50, 49);
    table.put(0, 1, S::IN_STABLE, 2, 53);
    // The 2 takes token 0 from 49 to 51 walked, which is lane cell 0. Both tokens are in the lane
    // now and neither has finished.
    table.roll(0, 2);
    table.play(0, 0);
    EXPECT_EQ(table.game.emojis.size(), 0u) << "two tokens still out";
    table.roll(0, 3);
    table.play(0, 1);
    EXPECT_TRUE(table.game.winners.empty());
    ASSERT_EQ(table.game.emojis.size(), 1u);
    const std::vector<int> win = LDConfig::GAMEPLAY::KEY_EMOJI_WIN();
    // The emoji is one of a configured set, so the test asks for membership and not for a fixed
    // value.
    EXPECT_NE(std::find(win.begin(), win.end(), table.game.emojis[0]), win.end());
    table.roll(0, 5);
    table.play(0, 0);
    EXPECT_EQ(table.game.winners, std::vector{LDTurnEnum::PLAYER_0});
    // One finishing sound for each of the two tokens; winning the game adds no third.
    EXPECT_EQ(std::count(table.sounds.begin(), table.sounds.end(), LDSoundEnum::WIN_CHESS), 2);
}

TEST(DiceQueries, HouseOnlySeatsGetEveryFaceAndASixForLuck) {
    for (LDRuleEnum rule : {LDRuleEnum::INDIA, LDRuleEnum::GERMANY, LDRuleEnum::CHINA}) {
        Table table(rule, 4);
        // Faces that move nothing are still included: a seat with every token in the house can use
        // only a six, yet gets all six faces. The lucky list names the six once, not once for each
        // token.
        EXPECT_EQ(table.board.GetDesireIncludeDice(LDTurnEnum::PLAYER_1),
                  (std::vector{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(table.board.GetDesireLuckyDice(LDTurnEnum::PLAYER_1), std::vector{6});
    }
}

TEST(DiceQueries, FacesThatLandOnOwnTokensAreLeftOutAndKicksAndFinishesAreLucky) {
    Table table(LDRuleEnum::INDIA, 4);
    table.put(0, 0, S::RUN, 16, 15);
    table.put(0, 1, S::RUN, 19, 18);  // three ahead of the first: 3 is left out
    table.put(2, 0, S::RUN, 21, 46);  // five ahead of the first, two of the second
    table.put(0, 2, S::IN_STABLE, 2, 53);
    table.put(0, 3, S::RUN, 51, 50);  // the lane entrance, not track cell 0
    // This opponent is one cell ahead of token 3 on the loop, but a 1 takes token 3 into its lane.
    // So 1 must not appear among the lucky faces.
    table.put(3, 0, S::RUN, 0, 12);
    EXPECT_EQ(table.board.GetDesireIncludeDice(LDTurnEnum::PLAYER_0), (std::vector{1, 2, 4, 5, 6}));
    // Kicks with 5 and 2, finishes with 3 (lane 2) and 6 (the entrance).
    std::vector<int> lucky = table.board.GetDesireLuckyDice(LDTurnEnum::PLAYER_0);
    std::sort(lucky.begin(), lucky.end());
    // 3 is lucky because of the lane token although the list above leaves it out because of token
    // 0. The two queries are independent, and a caller cannot take one as part of the other.
    EXPECT_EQ(lucky, (std::vector{2, 3, 5, 6}));
}

TEST(DiceQueries, GermanyLuckFinishesOnlyWhereAFinishIsPossible) {
    Table table(LDRuleEnum::GERMANY, 4);
    table.put(0, 0, S::IN_STABLE, 0, 40);
    table.put(0, 1, S::END, 3, 43);
    // For the lane token a 1 stops on cell 1 with cell 2 still open, and a 3 would land on the
    // filled cell 3, so neither is lucky.
    std::vector<int> lucky = table.board.GetDesireLuckyDice(LDTurnEnum::PLAYER_0);
    std::sort(lucky.begin(), lucky.end());
    // Lane cell 2 finishes (3 is filled) with 2; the other two tokens wait for a six.
    EXPECT_EQ(lucky, (std::vector{2, 6}));
}

TEST(BoardModel, TokensAndListsFollowTheSeats) {
    Table table(LDRuleEnum::INDIA, 4);
    const std::vector<LDChessManager*> all = table.board.ReturnListChess();
    ASSERT_EQ(all.size(), 16u);
    // The list runs seat by seat with four tokens each, so entry 6 is slot 2 of seat 1.
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->ColorEnum, static_cast<LDTurnEnum>(i / 4));
        EXPECT_EQ(all[i]->HouseIndex, static_cast<int>(i % 4));
        EXPECT_EQ(all[i]->StateEnum, S::WAIT);
        EXPECT_EQ(all[i]->transform().position(),
                  table.board.ListHouse[i / 4].List[i % 4]->transform().position());
    }
    LDListHouse a, b;
    // Two entries of the same seat compare as -1 in either order, not as 0; a higher seat put
    // first gives 1.
    EXPECT_EQ(LDChessboardController::HouseCompareSort(a, b), -1);
    EXPECT_EQ(LDChessboardController::HouseCompareSort(b, a), -1);
    b.TurnEnum = LDTurnEnum::PLAYER_2;
    EXPECT_EQ(LDChessboardController::HouseCompareSort(b, a), 1);
    EXPECT_EQ(LDChessboardController::EndCompareSort(LDListIndex{}, LDListIndex{}), -1);

    // Two tokens per seat on two seats; loading again replaces the tokens and empties the
    // cells the old ones stood on.
    Table small(LDRuleEnum::INDIA, 2, 0);
    EXPECT_EQ(small.board.ReturnListChess().size(), 4u);
    small.put(0, 0, S::RUN, 5, 4);
    small.put(1, 0, S::RUN, 1, 13);
    small.board.LoadChessBoard();
    // The child count is read after a frame has run, so the old token objects need only be gone by
    // then.
    small.runner.step();
    EXPECT_EQ(small.board.ReturnListChess().size(), 4u);
    EXPECT_EQ(small.board.ChessContainer->childCount(), 4u);
    // Cell 5 holds a single token in isFill and ChessManager, while safe cell 1 holds a list.
    // Reloading has to empty both kinds of record.
    EXPECT_FALSE(small.board.ListIndex[5]->isFill);
    EXPECT_EQ(small.board.ListIndex[5]->ChessManager, nullptr);
    EXPECT_TRUE(small.board.ListIndex[1]->ChessManagers.empty());
}

TEST(BoardModel, SeatsWithOtherColoursSortHousesAndLanesByColour) {
    Table table(LDRuleEnum::INDIA, 4);
    // The seats are seated in reverse colour order.
    for (int i = 0; i < 4; ++i)
        table.players[i]->PlayerManager.PlayerColorEnum = static_cast<LDTurnEnum>(3 - i);
    // The seating order is static and outlives the table; the last line of the test puts the usual
    // order back.
    LDTurnManager::ListPlayer = {LDTurnEnum::PLAYER_3, LDTurnEnum::PLAYER_2, LDTurnEnum::PLAYER_1,
                                 LDTurnEnum::PLAYER_0};
    // Taken before the reload, because loading sorts ListHouse by colour and entry 0 would then be
    // another house.
    const eng::Vec3 firstHouse = table.board.ListHouse[0].List[0]->transform().position();
    table.board.LoadChessBoard();
    for (int colour = 0; colour < 4; ++colour) {
        EXPECT_EQ(table.board.ListHouse[colour].TurnEnum, static_cast<LDTurnEnum>(colour));
        EXPECT_EQ(table.board.ListEnd[colour].TurnEnum, static_cast<LDTurnEnum>(colour));
    }
    // Colour 3 sat first, so its tokens stand in the first house of the layout.
    EXPECT_EQ(table.chess(3, 0)->transform().position(), firstHouse);
    // IndexMP is the place at the table, 0 here, and differs from the colour 3 by which the sorted
    // lists are indexed.
    EXPECT_EQ(table.chess(3, 0)->IndexMP, 0);
    LDTurnManager::getInstance()->setListPlayer(4);
}

}  // namespace

namespace {

TEST(BoardModel, EffectsAppearOnTheCellAndGoThreeSecondsLater) {
    Table table(LDRuleEnum::INDIA, 4);
    eng::GameObject* star = table.runner.runtime().createObject("StarEffect");
    eng::GameObject* trail = table.runner.runtime().createObject("Trail");
    // The trail needs a picture, since PlayEffectRun shows the colour by tinting it.
    trail->add<eng::Image>();
    LDChessboradIndex* cell = table.board.ListIndex[9];
    cell->Effect = star;
    cell->EffectRun = trail;
    table.put(0, 0, S::RUN, 6, 5);
    table.roll(0, 3);
    table.play(0, 0);
    cell->PlayEffectRun(LDColorTableEnum::BLUE);
    // Landing on the cell brought the star and the call above added the trail, in that order.
    ASSERT_EQ(cell->gameObject()->childCount(), 2u);
    EXPECT_EQ(cell->gameObject()->child(0)->name(), "StarEffect");
    EXPECT_EQ(cell->gameObject()->child(0)->transform().position(), cell->transform().position());
    EXPECT_EQ(cell->gameObject()->child(1)->get<eng::Image>()->color(),
              LDConfig::GAMEPLAY::KEY_COLOR[2][1]);
    // The two checks, at 2.9 and 3.1 seconds, enclose the three-second lifetime without depending
    // on the exact frame.
    table.runner.runFor(2.9);
    EXPECT_EQ(cell->gameObject()->childCount(), 2u);
    table.runner.runFor(0.2);
    EXPECT_EQ(cell->gameObject()->childCount(), 0u);
}

TEST(BoardModel, TheKickerCelebratesAndSettlesWhileTheVictimTravels) {
    Table table(LDRuleEnum::INDIA, 4);
    LDChessController* kicker = table.move(0, 0);
    // The test attaches the animator itself, so that the triggers set by the kick can be read
    // back.
    kicker->Anim = kicker->gameObject()->add<eng::Animator>();
    table.put(0, 0, S::RUN, 16, 15);
    table.put(1, 0, S::RUN, 19, 5);
    table.roll(0, 3);
    table.play(0, 0);
    EXPECT_TRUE(kicker->Anim->isTriggerSet("Kick"));
    // The change from Kick to Idle must fall between 0.7 and 0.9 seconds after the kick, and the
    // Kick trigger has to be cleared with it.
    table.runner.runFor(0.7);
    EXPECT_FALSE(kicker->Anim->isTriggerSet("Idle"));
    table.runner.runFor(0.2);
    EXPECT_TRUE(kicker->Anim->isTriggerSet("Idle"));
    EXPECT_FALSE(kicker->Anim->isTriggerSet("Kick"));
}

}  // namespace

namespace {

TEST(BoardModel, TheDestinationTintIsRedForAKickAndComesBack) {
    Table table(LDRuleEnum::INDIA, 4);
    // Cell 19 is where the 3 from cell 16 lands. Its own colour is deliberately neither white nor
    // a tint, so a wrong restore would show.
    auto* picture = table.board.ListIndex[19]->gameObject()->add<eng::Image>();
    picture->setColor(eng::Color::bytes(200, 180, 90));
    table.put(0, 0, S::RUN, 16, 15);
    table.put(1, 0, S::RUN, 19, 5);
    table.roll(0, 3);
    table.board.ChangeColorSuggestChess(picture);
    EXPECT_EQ(picture->color(), (eng::Color{1, 0, 0, 1}));
    // Restores the picture's colour and lowers the kick flag as well, which is why the next tint
    // is green although the same kick is still prepared.
    table.board.ReturnColorSuggestChess();
    EXPECT_EQ(picture->color(), eng::Color::bytes(200, 180, 90));
    EXPECT_FALSE(table.board.WayChessController->IsColor());
    table.board.ChangeColorSuggestChess(picture);
    EXPECT_EQ(picture->color(), (eng::Color{0, 1, 0, 1})) << "a plain move tints green";
}

}  // namespace

namespace {

TEST(BoardModel, StacksOnTallCellsSpreadUpwardsAndCanDrawInReverse) {
    Table table(LDRuleEnum::INDIA, 4);
    LDChessboradIndex* cell = table.board.ListIndex[1];
    // Taller than wide, so the tokens spread along the height and share one x.
    cell->transform().setSize({0.5, 1.5});
    cell->isSortingOther = true;
    // Works back from cell 1 to each seat's walked count: 0, 39 and 26. Adding 52 before the
    // remainder keeps it from going negative for seats 1 and 2.
    for (int seat = 0; seat < 3; ++seat)
        table.put(seat, 0, S::RUN, 1, (1 - (1 + 13 * seat) + 52) % 52);
    ASSERT_EQ(cell->ChessManagers.size(), 3u);
    const eng::Vec3 centre = cell->transform().position();
    const int base = cell->SortingLayer + cell->SortingLayerRoot;
    for (int i = 0; i < 3; ++i) {
        const LDChessManager* token = cell->ChessManagers[i];
        EXPECT_DOUBLE_EQ(token->transform().position().x, centre.x);
        // Three tokens divide the height of 1.5 into quarters, so they stand at -0.375, 0 and
        // 0.375 from the centre.
        EXPECT_NEAR(token->transform().position().y, centre.y - 0.75 + (i + 1) * 1.5 / 4, 1e-9);
        EXPECT_NEAR(token->Scale(), 1.3 / 3, 1e-6);
        // With isSortingOther set, each later token gets a lower order and is drawn behind the one
        // below it.
        EXPECT_EQ(token->SortingOrder, base - i);
    }
}

}  // namespace
