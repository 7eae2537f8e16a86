/*
 * Opponents get their colours, names, avatars and turns from pools in one shared manager, and a
 * draw takes its entry out. The pools are therefore refilled before drawing, either directly or by
 * choosing a table index, and the profile is set before that.
 */
#include <gtest/gtest.h>

#include "../data/ProfileFixture.h"
#include "engine/HeadlessRunner.h"
#include "match/LDListChooseColorManager.h"

namespace {

using namespace TARN::LUDO;

using OpponentPools = ProfileFixture;

TEST_F(OpponentPools, QuadrantColoursSkipThePlayersOwnThenFallBackToRed) {
    eng::HeadlessRunner runner;
    LDDataManager::setPlayerColor(LDColorTableEnum::YELLOW);
    LDListChooseColorManager* pools = LDListChooseColorManager::getInstance();
    pools->resetListChooseColor();
    std::vector<LDColorTableEnum> drawn;
    // Yellow is the player's own, which leaves five colours. The sixth draw finds the pool empty
    // and gets red again.
    for (int i = 0; i < 6; ++i) drawn.push_back(pools->getColorTable_2());
    EXPECT_EQ(drawn, (std::vector{LDColorTableEnum::RED, LDColorTableEnum::BLUE,
                                  LDColorTableEnum::GREEN, LDColorTableEnum::ORANGE,
                                  LDColorTableEnum::PURPLE, LDColorTableEnum::RED}));
}

TEST_F(OpponentPools, ASeatCountRefillsThePoolsAndDrawsNeverRepeat) {
    eng::HeadlessRunner runner;
    LDBetteryManager::getInstance();
    LDDataManager::setPlayerAvatarID(2);
    // The seat count is the index plus two: 4 gives six turns, 0 gives two.
    LDBetteryManager::setCurrentTableIndex(4);
    LDListChooseColorManager* pools = LDListChooseColorManager::getInstance();
    EXPECT_EQ(pools->ListChooseColor.size(), 6u);
    std::set<std::string> names;
    std::set<int> avatars;
    for (int i = 0; i < 5; ++i) {
        names.insert(pools->getRandomNameFemale());
        avatars.insert(pools->getRandomAvatarFemale());
    }
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(avatars.size(), 5u);
    EXPECT_EQ(avatars.count(2), 0u);
    EXPECT_EQ(pools->getColorInList_2(), LDTurnEnum::PLAYER_0);
    // PLAYER_0 was drawn just above and is back now, so a new index rebuilds the pool.
    LDBetteryManager::setCurrentTableIndex(0);
    EXPECT_EQ(pools->ListChooseColor, (std::vector{LDTurnEnum::PLAYER_0, LDTurnEnum::PLAYER_1}));
}

}  // namespace
