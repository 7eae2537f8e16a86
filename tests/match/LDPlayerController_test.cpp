#include <gtest/gtest.h>

#include <cmath>

#include "MatchFixture.h"
#include "board/LDDiceController.h"
#include "core/EnumNames.h"
#include "core/LDConfig.h"
#include "engine/Button.h"

namespace {

using namespace TARN::LUDO;
using TARN::LUDO::testing::MatchFixture;
using ACTION = LDEnumActionEmojiChat::ACTION;
using S = LDChessStateEnum;

using SeatTurn = MatchFixture;

TEST(ThinkTime, DrawsFollowTheTable) {
    struct Case {
        int a, seconds;
    };
    for (const Case c : {Case{0, 1},
                         {1, 2},
                         {698, 1},
                         {699, 2},
                         {700, 3},
                         {701, 4},
                         {898, 3},
                         {899, 4},
                         {900, 5},
                         {959, 6},
                         {960, 7},
                         {989, 7},
                         {990, 8},
                         {999, 8}})
        EXPECT_EQ(LDProbabilityPlayer::SecondsFor(c.a), c.seconds) << c.a;
}

// The person's clock, in the order of its steps: the fill shows the time left, then the
// counter drops by a tenth and the marks are judged on the counter. From the seat's Play:
// re-throw closed at 6.0 s (below 4), reminder at 6.9 s (3 left), red at 7.4 s (2.5 left),
// vibration half a second of real time later, lock at 9.0 s (below 1), timeout at 10.0 s.
TEST_F(SeatTurn, ThePersonsCountdownMarksItsMomentsExactly) {
    open(LDRuleEnum::INDIA, 4);
    double vibrated = -1;
    LDVibrationManager::Output = [&](int ms) {
        EXPECT_EQ(ms, 200);
        vibrated = now();
    };
    runner().step();
    ASSERT_EQ(game->turnStarts.size(), 1u);
    const double start = game->turnStarts.front().first;
    EXPECT_EQ(game->turnStarts.front().second, LDTurnEnum::PLAYER_0);
    LDPlayerController* person = seat(0);
    ASSERT_TRUE(person->isUser);
    double played = -1, closed = -1, reminded = -1, red = -1, locked = -1, missed = -1;
    while (missed < 0 && now() < start + 20) {
        runner().step();
        const double t = now() - start;
        if (played < 0 && person->CountTurnOffline() == 1) played = t;
        if (closed < 0 && person->WaitShakeDice) closed = t;
        if (reminded < 0 && !game->reactions.empty() &&
            game->reactions.back().first == ACTION::REMIND_GAME)
            reminded = t;
        if (red < 0 && person->RingRed()) red = t;
        if (locked < 0 && played > 0 && !game->DiceController->This->interactable()) locked = t;
        if (person->MissCount() == 1) missed = t;
    }
    EXPECT_NEAR(played, 0.5, 1e-6);
    EXPECT_NEAR(closed, 0.5 + 6.0, 1e-6);
    EXPECT_NEAR(reminded, 0.5 + 6.9, 1e-6);
    EXPECT_NEAR(red, 0.5 + 7.4, 1e-6);
    EXPECT_NEAR(vibrated - start, 0.5 + 7.9, 1e-6);
    EXPECT_NEAR(locked, 0.5 + 9.0, 1e-6);
    EXPECT_NEAR(missed, 0.5 + 10.0, 1e-6);
}

TEST_F(SeatTurn, AfterATimeoutTheComputerThrowsAndMovesForThePerson) {
    open(LDRuleEnum::INDIA, 4);
    ASSERT_TRUE(runner().runUntil([&] { return seat(0)->MissCount() == 1; }, 20));
    // The throw is made at the timeout; the turn goes on to the next seat afterwards.
    EXPECT_TRUE(seat(0)->isPlay);
    // The turn passes on, or after a six the person's own turn begins again.
    ASSERT_TRUE(runner().runUntil(
        [&] { return turn() != LDTurnEnum::PLAYER_0 || seat(0)->CountTurnOffline() == 2; }, 5));
    EXPECT_EQ(game->kickOuts, 0);
}

TEST_F(SeatTurn, EveryComputerThrowComesItsWholeThinkTimeAfterItsTurnBegan) {
    open(LDRuleEnum::INDIA, 4, 2, 50, /*autoPerson=*/true);
    runner().runFor(600);
    int checked = 0;
    for (std::size_t i = 0; i + 1 < game->turnStarts.size(); ++i) {
        const double begun = game->turnStarts[i].first;
        // The first throw of the turn rolls the dice.
        for (const auto& [at, cue] : soundTimes) {
            if (at <= begun) continue;
            if (cue != LDSoundEnum::ROLL_1 && cue != LDSoundEnum::ROLL_2) continue;
            const double think = at - begun - 0.5;
            EXPECT_NEAR(think, std::round(think), 1e-6) << "turn " << i;
            EXPECT_GE(std::round(think), 1);
            EXPECT_LE(std::round(think), 8);
            ++checked;
            break;
        }
    }
    EXPECT_GT(checked, 20);
}

TEST_F(SeatTurn, ThirdSixEndsTheTurnInEveryRuleSet) {
    for (const LDRuleEnum rule : {LDRuleEnum::INDIA, LDRuleEnum::CHINA, LDRuleEnum::GERMANY}) {
        open(rule, 4);
        LDPlayerController* computer = seat(1);
        ASSERT_TRUE(runner().runUntil([&] { return turn() == LDTurnEnum::PLAYER_1; }, 60));
        LDChessManager* out = board().ReturnCurrentListChess(LDTurnEnum::PLAYER_1)[0];
        if (rule != LDRuleEnum::INDIA) {
            // A token on the track: Aeroplane sends it home, Don't Get Angry then ends the turn.
            const int max = rule == LDRuleEnum::CHINA ? 52 : 40;
            const int start =
                rule == LDRuleEnum::CHINA ? LDConfig::GAMEPLAY::KEY_INDEX_START_RUN()[1] : 10;
            if (out->StateEnum == S::WAIT) board().PlaceChess(out, S::RUN, (start + 3) % max, 3);
        }
        ASSERT_TRUE(throwAs(1, 6));
        computer->StopCountDownFull();
        computer->CountTurn = 2;
        sounds.clear();
        runner().runFor(0.5);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), LDSoundEnum::MISS), 1) << EnumName(rule);
        EXPECT_EQ(computer->CountTurn, 0);
        EXPECT_EQ(turn(), LDTurnEnum::PLAYER_2) << EnumName(rule);
        if (rule == LDRuleEnum::CHINA) {
            EXPECT_EQ(out->StateEnum, S::WAIT);
        } else if (rule == LDRuleEnum::GERMANY) {
            EXPECT_EQ(out->StateEnum, S::RUN);
        }
    }
}

TEST_F(SeatTurn, DontGetAngryGivesThreeTriesFromTheHouse) {
    open(LDRuleEnum::GERMANY, 4, 2, 50, /*autoPerson=*/true);
    ASSERT_TRUE(runner().runUntil([&] { return turn() == LDTurnEnum::PLAYER_1; }, 60));
    LDPlayerController* computer = seat(1);
    ASSERT_TRUE(LDChessboardController::CheckChessAllWait(
        board().ReturnCurrentListChess(LDTurnEnum::PLAYER_1)));
    for (int face : {2, 3}) {
        ASSERT_TRUE(throwAs(1, face));
        runner().runFor(0.5);
        EXPECT_EQ(turn(), LDTurnEnum::PLAYER_1);
    }
    EXPECT_EQ(computer->CountTurn, 2);
    ASSERT_TRUE(throwAs(1, 4));
    runner().runFor(0.5);
    EXPECT_EQ(turn(), LDTurnEnum::PLAYER_2);
    EXPECT_EQ(computer->CountTurn, 0);

    // A six on a later try brings a token out.
    ASSERT_TRUE(runner().runUntil([&] { return turn() == LDTurnEnum::PLAYER_1; }, 120));
    if (!LDChessboardController::CheckChessAllWait(
            board().ReturnCurrentListChess(LDTurnEnum::PLAYER_1)))
        GTEST_SKIP() << "the seat brought a token out on its own";
    ASSERT_TRUE(throwAs(1, 1));
    ASSERT_TRUE(throwAs(1, 6));
    runner().runFor(2);
    EXPECT_EQ(board().ReturnCurrentListChess(LDTurnEnum::PLAYER_1)[0]->StateEnum, S::RUN);
}

TEST_F(SeatTurn, TheFourthMissKicksThePersonOut) {
    open(LDRuleEnum::INDIA, 4);
    ASSERT_TRUE(runner().runUntil([&] { return game->kickOuts > 0; }, 600));
    EXPECT_EQ(seat(0)->MissCount(), 4);
    const std::size_t turns = game->turnStarts.size();
    runner().runFor(60);
    EXPECT_EQ(game->turnStarts.size(), turns) << "the match went on after the kick-out";
    EXPECT_EQ(game->kickOuts, 1);
}

TEST_F(SeatTurn, ThePersonsTapUsesTheLuckyThrowByMatchCount) {
    struct Case {
        LDRuleEnum rule;
        int finished;
        bool lucky;
    };
    for (const Case c : {Case{LDRuleEnum::INDIA, 0, true},
                         {LDRuleEnum::GERMANY, 9, true},
                         {LDRuleEnum::INDIA, 10, false},
                         {LDRuleEnum::INDIA, 12, true},
                         {LDRuleEnum::CHINA, 0, false}}) {
        open(c.rule, 4);
        while (LDDataManager::getGameCount() < c.finished) LDDataManager::setGameCount();
        runner().runFor(1);
        ASSERT_EQ(turn(), LDTurnEnum::PLAYER_0);
        // Every token waits in the house: the lucky face is the six.
        int sixes = 0;
        constexpr int kThrows = 600;
        for (int i = 0; i < kThrows; ++i) {
            // The dice is offered again for every throw, as at the start of a turn.
            game->DiceController->AcceptClick(true);
            ASSERT_TRUE(game->DiceController->This->click());
            sixes += game->DiceController->Result == 6;
        }
        const double share = static_cast<double>(sixes) / kThrows;
        if (c.lucky)
            EXPECT_GT(share, 0.3) << EnumName(c.rule) << " " << c.finished;
        else
            EXPECT_LT(share, 0.25) << EnumName(c.rule) << " " << c.finished;
    }
}

TEST_F(SeatTurn, TheLuckyThrowNeverOffersAThirdSix) {
    open(LDRuleEnum::INDIA, 4);
    runner().runFor(1);
    seat(0)->CountTurn = 2;
    int sixes = 0;
    for (int i = 0; i < 300; ++i) {
        seat(0)->PlayClickLucky(1.0f);
        sixes += game->DiceController->Result == 6;
    }
    // With no lucky face left the throw is plain: about a sixth of sixes, not most.
    EXPECT_LT(sixes, 100);
}

// The dice button takes one press, and only while the person may throw.
TEST_F(SeatTurn, TheDiceButtonThrowsOnlyOnThePersonsTurn) {
    open(LDRuleEnum::INDIA, 4);
    eng::Button* dice = game->DiceController->This;
    EXPECT_FALSE(dice->click()) << "before the person's turn begins";
    runner().runFor(1);
    ASSERT_EQ(turn(), LDTurnEnum::PLAYER_0);
    ASSERT_TRUE(dice->interactable());
    game->DiceController->Result = 0;
    EXPECT_TRUE(dice->click());
    EXPECT_GE(game->DiceController->Result, 1);
    EXPECT_FALSE(dice->click()) << "one throw per press of an offered dice";
    // A computer's turn: the dice is not offered to the person.
    ASSERT_TRUE(runner().runUntil([&] { return turn() == LDTurnEnum::PLAYER_1; }, 30));
    runner().runFor(0.6);
    EXPECT_FALSE(dice->click());
}

TEST_F(SeatTurn, ThePaidReThrowNeedsTwoGems) {
    for (const std::int64_t gems : {1, 5}) {
        open(LDRuleEnum::INDIA, 4);
        LDDataManager::setPlayerGem(gems);
        runner().runFor(1);
        ASSERT_TRUE(game->DiceController->This->click());
        runner().step();
        EXPECT_EQ(seat(0)->_btnBuyAShakeDice->interactable(), gems >= 2) << gems;
        seat(0)->_btnBuyAShakeDice->click();
        EXPECT_EQ(LDDataManager::getPlayerGem(), gems >= 2 ? gems - 2 : gems);
    }
}

}  // namespace

namespace {

using namespace TARN::LUDO;
using TARN::LUDO::testing::MatchFixture;
using S = LDChessStateEnum;

class PersonsChoice : public MatchFixture {
protected:
    // The person's seat, its clock running, one token on the track (two when `second`), and
    // a throw of 3 (no paid re-throw: no gems).
    void throwThree(LDPlayerController* person, bool second) {
        LDDataManager::setPlayerGem(0);
        runner().runFor(1);
        ASSERT_EQ(turn(), LDTurnEnum::PLAYER_0);
        const int run = LDBetteryManager::getCurrentRule() == LDRuleEnum::CHINA
                            ? LDConfig::GAMEPLAY::KEY_INDEX_START_RUN()[0]
                            : 1;
        const auto& tokens = board().ReturnCurrentListChess(LDTurnEnum::PLAYER_0);
        board().PlaceChess(tokens[0], S::RUN, (run + 4) % 52, 4);
        if (second) board().PlaceChess(tokens[1], S::RUN, (run + 20) % 52, 20);
        person->PlayClick(3);
    }
};

TEST_F(PersonsChoice, ASingleMovableTokenMovesByItselfAfterSixTenths) {
    open(LDRuleEnum::INDIA, 4);
    LDPlayerController* person = seat(0);
    throwThree(person, false);
    LDChessController* token =
        board().ReturnCurrentListChess(LDTurnEnum::PLAYER_0)[0]->Controller();
    const double thrown = now();
    runner().runUntil([&] { return token->IsWalking; }, 5);
    // 0.4 s before the tokens are marked, then 0.6 s.
    EXPECT_NEAR(now() - thrown, 1.0, 1.0 / 30 + 1e-6);
}

TEST_F(PersonsChoice, AeroplaneStopsThePersonsClockOnceTheTokensAreMarked) {
    open(LDRuleEnum::CHINA, 4);
    LDPlayerController* person = seat(0);
    throwThree(person, true);
    runner().runFor(0.5);
    LDChessController* first =
        board().ReturnCurrentListChess(LDTurnEnum::PLAYER_0)[0]->Controller();
    EXPECT_TRUE(first->ButtonInteractable) << "the choice is left to the person";
    EXPECT_FALSE(static_cast<bool>(person->CountDownOffline));
    EXPECT_EQ(turn(), LDTurnEnum::PLAYER_1) << "the pointer moved on before the move";
    // No time limit: the offer still stands long after the clock would have run out.
    runner().runFor(30);
    EXPECT_TRUE(first->ButtonInteractable);
    EXPECT_EQ(person->MissCount(), 0);
    LDChessController* housed =
        board().ReturnCurrentListChess(LDTurnEnum::PLAYER_0)[2]->Controller();
    EXPECT_FALSE(housed->button->click()) << "a three does not take a token out";
    EXPECT_FALSE(housed->IsWalking);
    EXPECT_TRUE(first->button->click());
    EXPECT_TRUE(first->IsWalking);
    ASSERT_TRUE(runner().runUntil([&] { return !first->IsWalking; }, 5));
    runner().runFor(1);
    EXPECT_EQ(game->turnStarts.back().second, LDTurnEnum::PLAYER_1);
}

}  // namespace
