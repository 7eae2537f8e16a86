/*
 * Pins the configuration tables that other code indexes by table, seat or colour. Some lists
 * depend on the current rule, a global that the tests set through LDBetteryManager before fetching
 * the list. Others are fixed, and for those the tests check sizes, a few entries and the order.
 */
#include "core/LDConfig.h"

#include <gtest/gtest.h>

#include "data/LDBetteryManager.h"

namespace {

using namespace TARN::LUDO;
using Table = std::vector<std::vector<int>>;

class LDConfigTest : public ::testing::Test {
protected:
    // The rule is shared by the whole process, so it goes back to INDIA for the tests that follow.
    void TearDown() override { LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA); }
};

TEST_F(LDConfigTest, StartCellsAndTrackLengthsFollowTheCurrentRule) {
    // Row t is for t + 2 seats. Seats start 13 cells apart from cell 1, so the fifth seat starts
    // at 1 + 4 * 13 = 53, and the track has 13 cells per seat.
    const Table ludoStarts = {
        {1, 14}, {1, 14, 27}, {1, 14, 27, 40}, {1, 14, 27, 40, 53}, {1, 14, 27, 40, 53, 66}};
    struct Case {
        LDRuleEnum rule;
        Table starts;
        std::vector<int> lengths;
    };
    Table aeroplaneStarts = ludoStarts;
    // CHINA differs from the Ludo starts in the four-seat row alone.
    aeroplaneStarts[2] = {52, 53, 54, 55};
    const Case cases[] = {
        {LDRuleEnum::INDIA, ludoStarts, {26, 39, 52, 65, 78}},
        {LDRuleEnum::CHINA, aeroplaneStarts, {26, 39, 52, 65, 78}},
        {LDRuleEnum::GERMANY,
         {{0, 10}, {0, 10, 20}, {0, 10, 20, 30}, {0, 10, 20, 30, 40}, {0, 10, 20, 30, 40, 50}},
         {20, 30, 40, 50, 60}},
    };
    // Setting the rule must come before the two reads, since both lists are chosen by the rule in
    // force at the call.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rule));
        LDBetteryManager::setCurrentRule(c.rule);
        EXPECT_EQ(LDConfig::GAMEPLAY::KEY_INDEX_START(), c.starts);
        EXPECT_EQ(LDConfig::GAMEPLAY::KEY_INDEX_MAX(), c.lengths);
    }
}

TEST_F(LDConfigTest, RuleDependentListFetchedEarlierKeepsItsValues) {
    LDBetteryManager::setCurrentRule(LDRuleEnum::GERMANY);
    std::vector<int> lengths = LDConfig::GAMEPLAY::KEY_INDEX_MAX();
    // Changing the rule afterwards must not alter the list already held.
    LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
    EXPECT_EQ(lengths, (std::vector<int>{20, 30, 40, 50, 60}));
}

TEST_F(LDConfigTest, PropertiesReturnFreshLists) {
    std::vector<int> fly = LDConfig::GAMEPLAY::KEY_INDEX_FLY();
    // Emptying the returned list must leave the next caller's list untouched.
    fly.clear();
    EXPECT_EQ(LDConfig::GAMEPLAY::KEY_INDEX_FLY(), (std::vector<int>{19, 32, 45, 6}));
}

TEST_F(LDConfigTest, PerTableListsHaveOneEntryPerTableAndRanksPerSeat) {
    EXPECT_EQ(LDConfig::GAMEPLAY::KEY_LIST_TIME_GUESS.size(), 5u);
    EXPECT_EQ(LDConfig::GAMEPLAY::KEY_SCALE_DICE.size(), 5u);
    EXPECT_EQ(LDConfig::GAMEPLAY::KEY_SCALE_PLAYER.size(), 5u);
    const Table multipliers = LDConfig::GAMEPLAY::KEY_WIN_MULTI();
    ASSERT_EQ(multipliers.size(), 5u);
    // A table with index t seats t + 2 players and needs one multiplier per rank, so row 0 has two
    // and row 4 has six.
    for (std::size_t table = 0; table < multipliers.size(); ++table)
        EXPECT_EQ(multipliers[table].size(), table + 2);
    EXPECT_EQ(multipliers[4], (std::vector<int>{3, 2, 1, 0, 0, 0}));
}

TEST_F(LDConfigTest, DefaultBetIsTheFirstEntryAheadOfTheSmallerOnes) {
    // The list is not sorted: 50 stands ahead of 10, so position 0 is the default bet and not the
    // smallest.
    const auto& bets = LDConfig::GAMEPLAY::KEY_LIST_BET;
    ASSERT_EQ(bets.size(), 12u);
    EXPECT_EQ(bets[0], "50");
    EXPECT_EQ(bets[1], "10");
    EXPECT_EQ(bets.back(), "10240");
}

TEST_F(LDConfigTest, ComputerIdentityPools) {
    EXPECT_EQ(LDConfig::USER::KEY_LD_BOT_NAME_MALE.size(), 48u);
    EXPECT_EQ(LDConfig::USER::KEY_LD_BOT_NAME_FEMALE.size(), 49u);
    EXPECT_EQ(LDConfig::USER::KEY_LD_BOT_NAME_MALE.back(), "Christopher");
    EXPECT_EQ(LDConfig::USER::KEY_LD_BOT_NAME_FEMALE.back(), "Karen");
    EXPECT_EQ(LDConfig::USER::KEY_LD_BOT_NAME_FEMALE[12], "Léa");
    EXPECT_EQ(LDConfig::USER::KEY_LD_BOT_AVATAR_MALE, (std::vector<int>{5, 6, 7, 8, 9, 11}));
    EXPECT_EQ(LDConfig::USER::KEY_LD_BOT_AVATAR_FEMALE, (std::vector<int>{0, 1, 2, 3, 4, 10}));
}

TEST_F(LDConfigTest, PalettesHaveFourShadesForEachOfSixColours) {
    ASSERT_EQ(LDConfig::GAMEPLAY::KEY_COLOR.size(), 6u);
    for (const auto& palette : LDConfig::GAMEPLAY::KEY_COLOR) {
        ASSERT_EQ(palette.size(), 4u);
        for (const eng::Color& shade : palette) EXPECT_EQ(shade.a, 1.0f);
    }
    EXPECT_EQ(LDConfig::GAMEPLAY::KEY_COLOR[2][1], (eng::Color{0, 0.45f, 1, 1}));
}

}  // namespace
