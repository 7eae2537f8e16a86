/*
 * Opens matches through the shared fixture and checks stakes, prizes, ranks, turn order and the
 * stored record. The person's stored chips are set before open, because opening the match and
 * stepping a frame seats the players and takes the stakes. Most endings are then forced by calling
 * WinGame or ExitGame instead of being played out. Chips are followed in three places: the
 * person's stored count, the PlayerChip of each seat, and ChipInGame, which is what the match
 * brought or cost.
 */
#include <gtest/gtest.h>

#include <set>

#include "MatchFixture.h"
#include "core/EnumNames.h"
#include "engine/Input.h"

namespace {

using namespace TARN::LUDO;
using TARN::LUDO::testing::MatchFixture;

using Match = MatchFixture;

// WinGame is given a token and ranks the seat of its colour, so one token of the colour is enough
// to name the finisher.
LDChessManager* firstToken(LDChessboardController& board, int colour) {
    return board.ReturnCurrentListChess(static_cast<LDTurnEnum>(colour)).front();
}

TEST_F(Match, APersonShortOfChipsIsToppedUpToTheBetAndStakesIt) {
    LDDataManager::setPlayerChip(10);
    open(LDRuleEnum::INDIA, 4, 2, 50);
    runner().step();
    // The 10 chips are raised to the bet of 50 and the stake then takes all of them, so both the
    // store and the seat show 0.
    EXPECT_EQ(LDDataManager::getPlayerChip(), 0);
    EXPECT_EQ(seat(0)->PlayerManager.PlayerChip, 0);
    EXPECT_EQ(game->StakesTaken, 4 * 50);
    for (int colour = 1; colour < 4; ++colour) {
        // Adding the stake back gives the chips a computer sat down with, which must be a whole
        // number of bets from 5 to 19, here 250 to 950.
        const std::int64_t drawn = seat(colour)->PlayerManager.PlayerChip + 50;
        EXPECT_EQ(drawn % 50, 0);
        EXPECT_GE(drawn, 5 * 50);
        EXPECT_LE(drawn, 19 * 50);
    }
}

// A seat's dice and chat places are objects of the screen that can go before the seat; the
// match goes on without them (the dice stays where it is, bubbles rise from the seat).
TEST_F(Match, PlacesDestroyedBeforeTheirSeatsAreLeftAlone) {
    open(LDRuleEnum::INDIA, 4, 0, 50, true);
    runner().step();
    for (int colour = 0; colour < 4; ++colour) {
        eng::destroy(seat(colour)->DicePosition.get());
        eng::destroy(seat(colour)->ChatPosition.get());
    }
    runner().step();
    // Makes sure that the reference reads as empty after the destroy, so that the minute below is
    // played without the place.
    ASSERT_FALSE(seat(1)->DicePosition);
    const std::size_t turns = game->turnStarts.size();
    runner().runFor(60);
    // Eight more turns are two rounds of four seats, enough for the seats to act without their
    // places.
    EXPECT_GE(game->turnStarts.size(), turns + 8);
}

TEST_F(Match, TwoSeatsEndWithTheFirstFinisher) {
    LDDataManager::setPlayerChip(1000);
    open(LDRuleEnum::INDIA, 2, 2, 50);
    runner().step();
    // Read after the stake was taken, so the winner's gain below is the whole pot, 2 * 50 = 100.
    const std::int64_t computerChips = seat(1)->PlayerManager.PlayerChip;
    game->WinGame(firstToken(board(), 1));
    EXPECT_TRUE(game->isStopped);
    EXPECT_TRUE(game->isEnd);
    EXPECT_EQ(turn(), LDTurnEnum::UNKNOW);
    EXPECT_EQ(seat(1)->PlayerManager.WinIndex, 1);
    EXPECT_EQ(seat(0)->PlayerManager.WinIndex, 2);
    EXPECT_EQ(seat(1)->PlayerManager.PlayerChip, computerChips + 100);
    // A loser who stays to the end shows 0 here, not the lost stake; the stake shows only in the
    // stored chips, 1000 - 50 = 950.
    EXPECT_EQ(seat(0)->PlayerManager.ChipInGame, 0);
    EXPECT_EQ(LDDataManager::getPlayerChip(), 950);
    EXPECT_EQ(game->PrizesPaid, game->StakesTaken);
    EXPECT_EQ(LDDataManager::getGameLose(), 1);
    EXPECT_EQ(LDDataManager::getGameWin(), 0);
    // A stopped match starts no turn.
    const std::size_t turns = game->turnStarts.size();
    runner().runFor(30);
    EXPECT_EQ(game->turnStarts.size(), turns + 0);
}

TEST_F(Match, SixSeatsEndAfterThreeFinishersAndThePersonsEarlyFinishSpeedsThemUp) {
    LDDataManager::setPlayerChip(1000);
    open(LDRuleEnum::INDIA, 6, 0, 50);
    runner().step();
    game->WinGame(firstToken(board(), 3));
    game->WinGame(firstToken(board(), 0));
    // The person's finish sets isEnd while the others play on; isStopped follows only with the
    // third finisher.
    EXPECT_TRUE(game->isEnd);
    EXPECT_FALSE(game->isStopped);
    EXPECT_EQ(LDDataManager::getGameWin(), 1) << "second of six wins twice the bet";
    // The faster clock starts between 3.4 and 3.6 seconds after the person's finish, and the stop
    // must set it back to 1, or what follows would run ten times too fast.
    runner().runFor(3.4);
    EXPECT_EQ(runner().runtime().time().timeScale(), 1);
    runner().runFor(0.2);
    EXPECT_EQ(runner().runtime().time().timeScale(), 10);
    game->WinGame(firstToken(board(), 5));
    EXPECT_TRUE(game->isStopped);
    EXPECT_EQ(runner().runtime().time().timeScale(), 1);
    // Indexed by colour. Colours 3, 0 and 5 finished in that order and rank 1, 2 and 3; the
    // remaining 1, 2 and 4 follow in colour order as 4, 5 and 6.
    const int expected[] = {2, 4, 5, 1, 6, 3};
    // Three bets, two bets and one bet, 150 + 100 + 50 = 300, which is just what six stakes of 50
    // brought in.
    const std::int64_t won[] = {100, 0, 0, 150, 0, 50};
    for (int colour = 0; colour < 6; ++colour) {
        EXPECT_EQ(seat(colour)->PlayerManager.WinIndex, expected[colour]) << colour;
        EXPECT_EQ(seat(colour)->PlayerManager.ChipInGame, won[colour]) << colour;
    }
    EXPECT_EQ(game->PrizesPaid, 6 * 50);
    EXPECT_EQ(LDDataManager::getPlayerChip(), 1000 - 50 + 100);
}

TEST_F(Match, AFinishOutOfTurnAdvancesThePointerOnlyInLudo) {
    struct Case {
        LDRuleEnum rule;
        LDTurnEnum after;
    };
    for (const Case c : {Case{LDRuleEnum::INDIA, LDTurnEnum::PLAYER_1},
                         Case{LDRuleEnum::CHINA, LDTurnEnum::PLAYER_0},
                         Case{LDRuleEnum::GERMANY, LDTurnEnum::PLAYER_0}}) {
        open(c.rule, 4);
        runner().step();
        ASSERT_EQ(turn(), LDTurnEnum::PLAYER_0);
        // Colour 2 finishes while seat 0 has the turn. Under all three rules it drops out of the
        // order, but only Ludo also moves the turn on to PLAYER_1.
        game->WinGame(firstToken(board(), 2));
        EXPECT_EQ(turn(), c.after) << EnumName(c.rule);
        EXPECT_EQ(LDTurnManager::getInstance()->getListPlayer(),
                  (std::vector{LDTurnEnum::PLAYER_0, LDTurnEnum::PLAYER_1, LDTurnEnum::PLAYER_3}));
    }
}

TEST_F(Match, LeavingCostsAnotherBetAndNeverLeavesNegativeChips) {
    struct Case {
        std::int64_t chips, after;
    };
    // From 1000, the stake and the price of leaving take 50 each and leave 900. From 60, the stake
    // leaves 10, and the second 50 stops at 0 instead of going to -40.
    for (const Case c : {Case{1000, 900}, Case{60, 0}}) {
        LDDataManager::setPlayerChip(c.chips);
        // The count of lost games carries over from case to case, so the check is made against its
        // value before this match.
        const int lost = LDDataManager::getGameLose();
        open(LDRuleEnum::INDIA, 4, 2, 50);
        runner().runFor(2);
        game->ExitGame();
        EXPECT_EQ(LDDataManager::getPlayerChip(), c.after) << c.chips;
        // The match shows a loss of one bet in both cases, even where fewer chips were left to
        // take.
        EXPECT_EQ(seat(0)->PlayerManager.ChipInGame, -50);
        EXPECT_EQ(LDDataManager::getGameLose(), lost + 1);
        EXPECT_EQ(turn(), LDTurnEnum::UNKNOW);
        EXPECT_TRUE(game->isEnd);
    }
}

TEST_F(Match, TheBackKeyLeavesAFinishedMatchOfflineOnly) {
    for (const bool online : {false, true}) {
        open(LDRuleEnum::INDIA, 2);
        bool menu = false;
        // Stands in for the real menu; building the scene sets the flag, which shows that the
        // match was left.
        runner().runtime().registerScene("menuscene", [&](eng::Runtime&) { menu = true; });
        runner().step();
        game->WinGame(firstToken(board(), 1));
        // Switched after the match has ended, so opening and finishing are the same in both cases
        // and only the key press meets the mode.
        LDBetteryManager::setModeOnline(online);
        runner().runtime().input().press(eng::Input::Key::Back);
        runner().step(2);
        EXPECT_EQ(menu, !online);
        LDBetteryManager::setModeOnline(false);
    }
}

TEST_F(Match, ComputerSeatsNeverShareAColourNameOrAvatar) {
    // Gives the person an avatar that the computers could also draw, so that the check below has
    // something to catch.
    LDDataManager::setPlayerAvatarID(5);
    open(LDRuleEnum::INDIA, 6);
    runner().step();
    std::set<std::string> names;
    std::set<int> avatars, quadrants;
    for (int colour = 0; colour < 6; ++colour) {
        const LDPlayerManager& record = seat(colour)->PlayerManager;
        EXPECT_EQ(static_cast<int>(record.PlayerColorEnum), colour);
        quadrants.insert(static_cast<int>(record.ColorTableEnum));
        // The person adds only a quadrant, so names and avatars must come to five different ones
        // and quadrants to six.
        if (colour == 0) continue;
        names.insert(record.PlayerName);
        avatars.insert(record.PlayerAvatarID);
        EXPECT_NE(record.PlayerAvatarID, 5);
        EXPECT_GE(record.AIStyle, 0);
        EXPECT_LE(record.AIStyle, 3);
    }
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(avatars.size(), 5u);
    EXPECT_EQ(quadrants.size(), 6u);
}

TEST_F(Match, TheHistoryOrderPutsTheGivenSeatFirstThenTheRichest) {
    open(LDRuleEnum::INDIA, 4);
    runner().step();
    seat(0)->PlayerManager.ChipInGame = -50;
    seat(1)->PlayerManager.ChipInGame = 0;
    seat(2)->PlayerManager.ChipInGame = 150;
    seat(3)->PlayerManager.ChipInGame = 50;
    const auto order =
        LDGameLogicController::ShortListPlayer(game->ListPlayer, LDTurnEnum::PLAYER_1);
    // Seat 1 comes first although its 0 is only the third-highest result; the rest follow by
    // ChipInGame: 150, 50, -50.
    EXPECT_EQ(order, (std::vector{seat(1), seat(2), seat(3), seat(0)}));
}

}  // namespace
