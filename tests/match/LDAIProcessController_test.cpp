/*
 * Fixes the points that the computer's scorers give to the tokens that can move, and which token
 * is chosen from them. A test places tokens with put, then calls roll to prepare one seat's moves
 * for a dice value, and only then asks for scores or a choice, since both work from the prepared
 * board. Scores come back in house-slot order, which is also how ties are settled. The last test
 * goes through AIProcess and looks at the walk it starts.
 */
#include <gtest/gtest.h>

#include "../board/BoardFixture.h"
#include "board/LDAIProcessController.h"
#include "core/LDConfig.h"

namespace {

using namespace TARN::LUDO;
using TARN::LUDO::testing::Table;
using S = LDChessStateEnum;
using Scorer = LDAIProcessController::Scorer;

constexpr Scorer kLudo[] = {Scorer::Ludo01, Scorer::Ludo02, Scorer::Ludo03, Scorer::Ludo04};

// Drops the tokens and keeps the scores, so a position in the result is a place among the movable
// tokens, not a slot number. With slots 1 and 2 on the track and a roll of 2, the result has two
// entries for a house of four.
std::vector<int> scores(Scorer scorer, Table& table, int seat = 0) {
    std::vector<int> out;
    for (const auto& [token, score] :
         LDAIProcessController::Scores(scorer, static_cast<LDTurnEnum>(seat), table.board))
        out.push_back(score);
    return out;
}

LDChessManager* choice(Scorer scorer, Table& table, int seat = 0) {
    return LDAIProcessController::Choose(scorer, static_cast<LDTurnEnum>(seat), table.board);
}

TEST(ComputerOpponent, LudoKicksBeforeItBringsATokenOutWhateverTheStyle) {
    Table table(LDRuleEnum::INDIA, 4);
    // Slot 0 waits in the house; slot 1 lands on a lone opponent six cells on.
    table.put(0, 1, S::RUN, 2, 1);
    table.put(1, 0, S::RUN, 8, 46);
    table.roll(0, 6);
    for (Scorer scorer : kLudo) {
        // The six lets the three waiting tokens come out for 50 each, while slot 1 goes from cell
        // 2 to cell 8 and kicks for 100.
        EXPECT_EQ(scores(scorer, table), (std::vector{50, 100, 50, 50}));
        EXPECT_EQ(choice(scorer, table), table.chess(0, 1));
    }
}

TEST(ComputerOpponent, LudoTiesGoToTheEarlierHouseSlot) {
    Table table(LDRuleEnum::INDIA, 4);
    table.put(0, 1, S::RUN, 3, 2);
    table.put(0, 2, S::RUN, 16, 15);
    table.roll(0, 2);
    // The moves end on plain cells, 3 + 2 = 5 and 16 + 2 = 18, and this style gives no rear bonus,
    // so both score 0 and the first entry wins.
    EXPECT_EQ(scores(Scorer::Ludo01, table), (std::vector{0, 0}));
    EXPECT_EQ(choice(Scorer::Ludo01, table), table.chess(0, 1));
    // The rear-bonus styles favour the rearmost token seen first, and only that one.
    EXPECT_EQ(scores(Scorer::Ludo02, table), (std::vector{1, 0}));
}

TEST(ComputerOpponent, LudoPlainMoveScoresTheSafeCellAndTheOpponentAhead) {
    Table table(LDRuleEnum::INDIA, 4);
    table.put(0, 0, S::RUN, 6, 5);
    // Alone on a plain cell three cells beyond the star the move lands on.
    table.put(1, 0, S::RUN, 12, 50);
    table.roll(0, 3);
    // The token goes from cell 6 to the star on 9 and the opponent stands on 12. The 22 holds both
    // effects at once, so a change to either one shows here.
    EXPECT_EQ(scores(Scorer::Ludo01, table), std::vector{22});
}

TEST(ComputerOpponent, LookBehindCountsTokensOrSeatsByStyle) {
    Table table(LDRuleEnum::INDIA, 4);
    table.put(0, 0, S::RUN, 10, 9);
    // Two tokens of one opponent on the star behind the destination.
    table.put(1, 0, S::RUN, 9, 47);
    table.put(1, 1, S::RUN, 9, 47);
    table.roll(0, 3);
    // The move ends on 13, four cells past the opponent's pair. Two tokens at -2 each give -4, one
    // seat at -2 gives -2, and the second and fourth styles come out one higher, as the rear bonus
    // goes to the only token that moves.
    EXPECT_EQ(scores(Scorer::Ludo01, table), std::vector{-4});
    EXPECT_EQ(scores(Scorer::Ludo02, table), std::vector{-3});
    EXPECT_EQ(scores(Scorer::Ludo03, table), std::vector{-2});
    EXPECT_EQ(scores(Scorer::Ludo04, table), std::vector{-1});
}

TEST(ComputerOpponent, AeroplaneTakesOffBeforeItFinishesAndFinishesBeforeAPlainMove) {
    // Track cells below are written as this start plus the cells walked, modulo 52, so the cell
    // and the walk count agree wherever the start lies.
    const int run = LDConfig::GAMEPLAY::KEY_INDEX_START_RUN()[0];
    {
        Table table(LDRuleEnum::CHINA, 4);
        table.put(0, 0, S::IN_STABLE, 3, 54);
        table.put(0, 1, S::RUN, (run + 10) % 52, 10);
        table.roll(0, 2);
        const std::vector<int> s = scores(Scorer::China, table);
        ASSERT_EQ(s.size(), 2u);
        // Two more cells take the lane token from 3 to 5, and its walk from 54 to 56, which
        // finishes it.
        EXPECT_EQ(s[0], 70);
        // Only a bound is checked, because the point is that a plain move stays well below the
        // finish.
        EXPECT_LE(s[1], 32);
        EXPECT_EQ(choice(Scorer::China, table), table.chess(0, 0));
    }
    Table table(LDRuleEnum::CHINA, 4);
    table.put(0, 0, S::RUN, (run + 50) % 52, 50);
    table.roll(0, 6);
    // Here 50 + 6 = 56 finishes slot 0 for 70, but the waiting tokens score 80 for taking off.
    // They tie, so the earliest of them, slot 1, is chosen.
    EXPECT_EQ(scores(Scorer::China, table).front(), 70);
    EXPECT_EQ(scores(Scorer::China, table).back(), 80);
    EXPECT_EQ(choice(Scorer::China, table), table.chess(0, 1));
}

TEST(ComputerOpponent, DontGetAngryClearsItsStartCellFirst) {
    {
        Table table(LDRuleEnum::GERMANY, 4);
        table.put(0, 0, S::RUN, 0, 0);
        table.put(1, 0, S::RUN, 3, 33);
        table.roll(0, 3);
        // Leaving the start cell lands on the opponent on cell 3, and the kick lifts the score far
        // above the 901 for leaving alone.
        EXPECT_EQ(scores(Scorer::Germany, table), std::vector{1900});
    }
    Table table(LDRuleEnum::GERMANY, 4);
    table.put(0, 0, S::RUN, 0, 0);
    // Only one score comes back even on a six: the seat's own token holds the start cell, so the
    // waiting ones have no move.
    table.roll(0, 6);
    // Off the start cell, and the rearmost token: 900 + 1, above a start's 800.
    EXPECT_EQ(scores(Scorer::Germany, table), std::vector{901});
}

TEST(ComputerOpponent, DontGetAngryRearBonusGoesToTheRearmostTokenSeenSoFar) {
    {
        Table table(LDRuleEnum::GERMANY, 4);
        table.put(0, 0, S::RUN, 5, 5);
        table.put(0, 1, S::RUN, 15, 15);
        table.roll(0, 2);
        // Slot 0 on cell 5 is seen first and takes the bonus; slot 1 on 15 is not behind it and
        // gets none.
        EXPECT_EQ(scores(Scorer::Germany, table), (std::vector{1, 0}));
    }
    Table table(LDRuleEnum::GERMANY, 4);
    table.put(0, 0, S::RUN, 15, 15);
    table.put(0, 1, S::RUN, 5, 5);
    table.roll(0, 2);
    // With the order turned round, 15 is the rearmost when it is seen and 5 then lies further
    // back, so both get the bonus. The tie falls to slot 0 although slot 1 is behind it.
    EXPECT_EQ(scores(Scorer::Germany, table), (std::vector{1, 1}));
    EXPECT_EQ(choice(Scorer::Germany, table), table.chess(0, 0));
}

TEST(ComputerOpponent, AIProcessStartsTheChosenWalkAndThenTheAction) {
    Table table(LDRuleEnum::INDIA, 4);
    table.put(0, 1, S::RUN, 2, 1);
    table.put(1, 0, S::RUN, 8, 46);
    table.roll(0, 6);
    bool told = false;
    LDAIProcessController ai;
    ai.AIProcess(LDTurnEnum::PLAYER_0, &table.board, 3, [&] { told = true; });
    // No frame is stepped before this check, so the callback must run inside the AIProcess call,
    // while the walk it started is still going.
    EXPECT_TRUE(told);
    EXPECT_TRUE(table.move(0, 1)->IsWalking);
    EXPECT_FALSE(table.move(0, 0)->IsWalking);
}

}  // namespace
