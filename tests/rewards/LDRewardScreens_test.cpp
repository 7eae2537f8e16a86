#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "RewardsFixture.h"
#include "engine/AssetStore.h"
#include "engine/Button.h"
#include "engine/ScreenLoader.h"
#include "rewards/LDPopupWeeklyBonus.h"
#include "rewards/LDRewardPopupsBuilder.h"
#include "rewards/LDSpin.h"

namespace TARN::LUDO::testing {
namespace {

std::size_t objectsUnder(const eng::GameObject& root) {
    std::size_t count = 0;
    root.visit(true, [&count](const eng::GameObject&) { return ++count > 0; });
    return count;
}

class RewardScreens : public RewardsFixture {};

// The popups are taken whole from the compiled menu: a builder that had to make any
// object of its own would mean a name it looks up is missing from the screen.
TEST_F(RewardScreens, TheMenuScreenHoldsEveryObjectTheRewardPopupsLookUp) {
    std::ifstream in(std::string(LUDO_ASSET_DIR) + "/screens/Menu.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    eng::Runtime& rt = runner().runtime();
    rt.assets().put(eng::AssetStore::Kind::Screen, "Menu", text.str());
    eng::GameObject* canvas = eng::ScreenLoader::load(rt, "Menu").at(0);
    ASSERT_NE(canvas, nullptr);
    const std::size_t loaded = objectsUnder(*canvas);

    LDSpin* spin = LDRewardPopupsBuilder::BuildSpin(canvas);
    LDRewardPopupsBuilder::BuildSpinDice(canvas);
    LDPopupWeeklyBonus* weekly = LDRewardPopupsBuilder::BuildWeeklyBonus(canvas, nullptr);
    LDRewardPopupsBuilder::BuildDailyReward(canvas);
    LDRewardPopupsBuilder::BuildFreeChip(canvas);
    EXPECT_EQ(objectsUnder(*canvas), loaded);

    // Wired to the screen's own objects: the wheels turn and the claim pays.
    runner().step(2);
    EXPECT_EQ(spin->lsR2.size(), 5u);
    EXPECT_TRUE(weekly->btnGetReward->click());
    EXPECT_EQ(chips(), 50);
}

}  // namespace
}  // namespace TARN::LUDO::testing
