/*
 * Covers the match settings (bet, rule, table size, lucky chance), the money format and the
 * component that steps the bet. The settings are static, so a value set in one test stays for the
 * next unless it is put back. Table changes also reach LDTurnManager, and the stepper works on the
 * same current bet, limited by the chips in the profile.
 */
#include "data/LDBetteryManager.h"

#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "data/LDChangeBettery.h"
#include "data/LDDataManager.h"
#include "data/LDMoneyFormats.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Text.h"
#include "match/LDTurnManager.h"

namespace {

using namespace TARN::LUDO;

// The runner gives these tests an engine runtime while the settings and turn order are in use.
class LDBetteryManagerTest : public ProfileFixture {
protected:
    eng::HeadlessRunner runner;
};

TEST_F(LDBetteryManagerTest, StartsWithFourSeatsFourTokensAndTheDefaultBet) {
    LDBetteryManager::getInstance();
    EXPECT_EQ(LDBetteryManager::getCurrentBettery(), 50);
    EXPECT_EQ(LDBetteryManager::getCurrentRule(), LDRuleEnum::INDIA);
    // Index 2 stands for four seats: the table index is the seat count minus two.
    EXPECT_EQ(LDBetteryManager::getCurrentTableIndex(), 2);
    EXPECT_EQ(LDBetteryManager::getCurrentChessCount(), 2);
    EXPECT_FALSE(LDBetteryManager::getModeOnline());
    EXPECT_FLOAT_EQ(LDBetteryManager::getPercentRandom(), 0.3f);  // no match finished yet
    EXPECT_EQ(LDTurnManager::getInstance()->getListPlayer().size(), 4u);
}

TEST_F(LDBetteryManagerTest, TableIndexSeatsTheTurnOrderAtOnce) {
    LDBetteryManager::setCurrentTableIndex(4);
    EXPECT_EQ(LDTurnManager::getInstance()->getListPlayer().size(), 6u);
    LDBetteryManager::setCurrentTableIndex(0);
    EXPECT_EQ(LDTurnManager::getInstance()->getListPlayer().size(), 2u);
    // Puts the default table back, since the index outlives the test.
    LDBetteryManager::setCurrentTableIndex(2);
}

TEST(LDBetteryManager, BetIndexComparesNumbers) {
    // Positions follow the bet list, which starts 50, 10, so 50 gives 0 and 10 gives 1. A bet that
    // is not listed, such as 70, gives -1.
    const std::pair<std::int64_t, int> cases[] = {
        {640, 7}, {50, 0}, {10, 1}, {10240, 11}, {70, -1}};
    for (auto [bet, index] : cases) {
        LDBetteryManager::setCurrentBettery(bet);
        EXPECT_EQ(LDBetteryManager::getIndexCurrentBettery(), index) << bet;
    }
    LDBetteryManager::setCurrentBettery(50);
}

TEST(LDBetteryManager, LuckyChanceFallsOverTheFirstTenMatchesThenFollowsTheDraw) {
    // The arguments are the finished matches and the draw. The same draw gives 0.3 at no matches
    // and 0.2 at nine. From ten on the draw decides, so 10 gives about 0.183 and 50 gives 0.25.
    EXPECT_FLOAT_EQ(LDBetteryManager::PercentRandomFor(0, 33), 0.3f);
    EXPECT_FLOAT_EQ(LDBetteryManager::PercentRandomFor(9, 33), 0.2f);
    EXPECT_NEAR(LDBetteryManager::PercentRandomFor(10, 10), 0.18333f, 1e-5);
    EXPECT_NEAR(LDBetteryManager::PercentRandomFor(50, 50), 0.25f, 1e-6);
}

TEST(LDMoneyFormats, GroupsOfThreeFromTheRight) {
    // INT64_MIN is included because its positive counterpart does not fit in 64 bits, so simply
    // flipping the sign would overflow.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {950, "950"},
        {1000, "1.000"},
        {1500, "1.500"},
        {100000, "100.000"},
        {1234567, "1.234.567"},
        {-1500, "-1.500"},
        {INT64_MIN, "-9.223.372.036.854.775.808"},
    };
    for (auto [amount, text] : cases) EXPECT_EQ(LDMoneyFormats::MoneyFormat(amount), text);
}

}  // namespace

namespace {

using namespace TARN::LUDO;

class LDChangeBetteryTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // Label and stepper share one object, and the stepper's bet shows up in that label.
        eng::GameObject* object = runner.runtime().createObject("Bet");
        label = object->add<eng::Text>();
        stepper = object->add<LDChangeBettery>();
    }
    eng::HeadlessRunner runner;
    eng::Text* label = nullptr;
    LDChangeBettery* stepper = nullptr;
};

TEST_F(LDChangeBetteryTest, StepsUpOnlyAsFarAsTheChipsReach) {
    struct Case {
        std::int64_t bet, chips, afterAdd;
    };
    // The next bet is taken by list position and needs enough chips: from 10 with 30 chips it is
    // 20, with 15 it stays. The last entry has no successor. The unlisted 70 has index -1, so its
    // next entry is position 0, the 50, which 50 chips reach and 49 do not.
    const Case cases[] = {
        {10, 30, 20}, {10, 15, 10}, {50, 10, 10}, {10240, 1'000'000, 10240},
        {70, 50, 50}, {70, 49, 70},
    };
    for (const Case& c : cases) {
        LDDataManager::setPlayerChip(c.chips);
        LDBetteryManager::setCurrentBettery(c.bet);
        stepper->AddBet();
        EXPECT_EQ(LDBetteryManager::getCurrentBettery(), c.afterAdd)
            << c.bet << " with " << c.chips;
    }
}

TEST_F(LDChangeBetteryTest, StepsDownByListPositionAndShowsTheBetEveryFrame) {
    LDBetteryManager::setCurrentBettery(20);
    // From 20 the positions run 2, 1, 0, so the bet goes to 10 and then up to 50, where it stops.
    // The unlisted 70 has no position to step down from.
    stepper->SubBet();
    EXPECT_EQ(LDBetteryManager::getCurrentBettery(), 10);
    stepper->SubBet();
    EXPECT_EQ(LDBetteryManager::getCurrentBettery(), 50);
    stepper->SubBet();
    EXPECT_EQ(LDBetteryManager::getCurrentBettery(), 50);
    LDBetteryManager::setCurrentBettery(70);
    stepper->SubBet();
    EXPECT_EQ(LDBetteryManager::getCurrentBettery(), 70);

    LDBetteryManager::setCurrentBettery(1280);
    // No button is pressed here, so the label can only have been updated by the frames.
    runner.step(2);
    EXPECT_EQ(label->text(), "1280");
}

}  // namespace
