/*
 * Checks the turn order held by the shared LDTurnManager: how a seat count builds it, how the
 * current colour moves through it and what a removal leaves behind. Tests fetch the manager with
 * getInstance, fill the order with setListPlayer and pick a colour with setCurrentTurn. FectchTurn
 * then looks ahead without moving, while NextTurn moves.
 */
#include "match/LDTurnManager.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"

namespace {

using namespace TARN::LUDO;
using Order = std::vector<LDTurnEnum>;
constexpr LDTurnEnum P0 = LDTurnEnum::PLAYER_0, P1 = LDTurnEnum::PLAYER_1,
                     P2 = LDTurnEnum::PLAYER_2, P3 = LDTurnEnum::PLAYER_3;

class LDTurnManagerTest : public ::testing::Test {
protected:
    // As a fixture member it exists before the test body first calls getInstance, and each test
    // gets a new one.
    eng::HeadlessRunner runner;
};

TEST_F(LDTurnManagerTest, OneObjectSurvivesSceneLoadsAndANewOneStartsFresh) {
    runner.runtime().registerScene("Other", [](eng::Runtime& rt) { rt.createObject("Board"); });
    LDTurnManager* turns = LDTurnManager::getInstance();
    turns->setListPlayer(3);
    turns->setCurrentTurn(P2);
    runner.runtime().loadScene("Other");
    runner.step();
    EXPECT_EQ(LDTurnManager::getInstance(), turns);
    EXPECT_EQ(turns->getCurrentTurn(), P2);

    turns->gameObject()->destroy();
    runner.step();
    LDTurnManager* fresh = LDTurnManager::getInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getCurrentTurn(), P0);
    EXPECT_TRUE(fresh->getListPlayer().empty());
}

TEST_F(LDTurnManagerTest, SeatCountsBuildAscendingOrdersAndOthersLeaveItEmpty) {
    LDTurnManager& turns = *LDTurnManager::getInstance();
    for (int seats = 2; seats <= 6; ++seats) {
        turns.setListPlayer(seats);
        Order order = turns.getListPlayer();
        ASSERT_EQ(order.size(), static_cast<std::size_t>(seats));
        for (int i = 0; i < seats; ++i) EXPECT_EQ(order[i], static_cast<LDTurnEnum>(i));
    }
    // The loop above left six colours, so an empty list after 1 also proves that a count outside 2
    // to 6 clears the old order.
    for (int seats : {1, 7, 0}) {
        turns.setListPlayer(seats);
        EXPECT_TRUE(turns.getListPlayer().empty()) << seats;
    }
}

TEST_F(LDTurnManagerTest, NextTurnWrapsAndAFinishedColourIsRemovedAfterAdvancing) {
    LDTurnManager& turns = *LDTurnManager::getInstance();
    turns.setListPlayer(4);
    turns.setCurrentTurn(P2);
    EXPECT_EQ(turns.FectchTurn(), P3);
    EXPECT_EQ(turns.getCurrentTurn(), P2);
    turns.NextTurn();
    EXPECT_EQ(turns.getCurrentTurn(), P3);
    // Colour 3 finishes: advance first, then remove.
    turns.NextTurn();
    // NextTurn went from 3 to 0 while 3 was still listed. Removed first, 3 would be a current
    // colour outside the order, from which NextTurn cannot move.
    EXPECT_TRUE(turns.RemovePlayer(P3));
    EXPECT_EQ(turns.getCurrentTurn(), P0);
    EXPECT_EQ(turns.getListPlayer(), (Order{P0, P1, P2}));
    EXPECT_FALSE(turns.RemovePlayer(P3));
}

TEST_F(LDTurnManagerTest, ColourOutsideTheOrderIsStuck) {
    LDTurnManager& turns = *LDTurnManager::getInstance();
    turns.setListPlayer(4);
    turns.setCurrentTurn(P1);
    // The order becomes 0, 2, 3 but the current turn stays 1, so there is no position to advance
    // from.
    turns.RemovePlayer(P1);
    turns.NextTurn();
    EXPECT_EQ(turns.getCurrentTurn(), P1);
    EXPECT_EQ(turns.FectchTurn(), LDTurnEnum::UNKNOW);

    turns.setCurrentTurn(LDTurnEnum::UNKNOW);
    turns.NextTurn();
    EXPECT_EQ(turns.getCurrentTurn(), LDTurnEnum::UNKNOW);
    EXPECT_EQ(turns.FectchTurn(), LDTurnEnum::UNKNOW);
}

TEST_F(LDTurnManagerTest, ListIsACopyAndALastColourFollowsItself) {
    LDTurnManager& turns = *LDTurnManager::getInstance();
    turns.setListPlayer(2);
    Order copy = turns.getListPlayer();
    copy.pop_back();
    EXPECT_EQ(turns.getListPlayer().size(), 2u);

    turns.setCurrentTurn(P1);
    // Only colour 1 remains, so its successor wraps round to itself.
    turns.RemovePlayer(P0);
    turns.NextTurn();
    EXPECT_EQ(turns.getCurrentTurn(), P1);
}

}  // namespace
