/*
 * Checks the list of recently used game setups, kept as "a,b" strings in two vectors that must
 * stay equal and parsed to integer pairs on request. It covers the default order, moving a setup
 * to the front, and a JSON round trip.
 */
#include "data/LDListGame.h"

#include <gtest/gtest.h>

namespace {

using TARN::LUDO::LDListGame;

TEST(LDListGame, NewListHoldsFifteenSetupsFourSeatsFourTokensFirst) {
    const LDListGame list;
    const std::vector<std::string> expected = {"2,2", "0,0", "0,1", "0,2", "1,0",
                                               "1,1", "1,2", "2,0", "2,1", "3,0",
                                               "3,1", "3,2", "4,0", "4,1", "4,2"};
    EXPECT_EQ(list.ListGameList, expected);
    EXPECT_EQ(list.ListGame, expected);
    EXPECT_EQ(list.getListGame().front(), (std::pair<int, int>{2, 2}));
    EXPECT_EQ(list.getListGame().size(), 15u);
}

TEST(LDListGame, RecentSetupMovesToTheFrontAndBothListsAreStored) {
    LDListGame list;
    list.setGameRecently(4, 1);
    // After (4,1) the list starts 4,1 then 2,2; moving 0,0 forward gives 0,0 then 4,1 then 2,2.
    // Entries move rather than duplicate, so the size stays 15.
    list.setGameRecently(0, 0);
    ASSERT_EQ(list.ListGameList.size(), 15u);
    EXPECT_EQ(list.ListGameList[0], "0,0");
    EXPECT_EQ(list.ListGameList[1], "4,1");
    EXPECT_EQ(list.ListGameList[2], "2,2");
    EXPECT_EQ(list.ListGame, list.ListGameList);
    const std::string json = eng::JsonRecord::write(list);
    // rfind with position 0 matches only at the start, making this a prefix test.
    EXPECT_EQ(json.rfind(R"({"ListGame":["0,0","4,1","2,2",)", 0), 0u);
    LDListGame back;
    ASSERT_TRUE(eng::JsonRecord::read(json, back));
    EXPECT_EQ(back.ListGameList, list.ListGameList);
}

TEST(LDListGame, MalformedEntriesAreSkippedWhenRead) {
    LDListGame list;
    list.ListGameList = {"1,2", "x,1", "3", "", "2,", "0,1"};
    EXPECT_EQ(list.getListGame(), (std::vector<std::pair<int, int>>{{1, 2}, {0, 1}}));
}

}  // namespace
