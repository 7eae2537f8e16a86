#include "app/SettledPrefix.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

// Items told apart by their horizontal place alone; a change moves one.
class Frames : public ::testing::Test {
protected:
    // One frame of `count` items with item i at x[i]; returns the plan.
    SettledPrefix::Plan frame(const std::vector<double>& x) {
        std::vector<ItemLook>& looks = prefix_.looks();
        looks.resize(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            DrawItem item;
            item.frame = Affine::translate(x[i], 0);
            looks[i].assign(item, 1);
        }
        return prefix_.next();
    }
    // Frames of the same items until they have settled; the last plan.
    SettledPrefix::Plan settle(const std::vector<double>& x) {
        SettledPrefix::Plan plan;
        for (std::uint64_t i = 0; i < SettledPrefix::kSettleFrames + 1; ++i) plan = frame(x);
        return plan;
    }

    SettledPrefix prefix_;
};

TEST_F(Frames, StillItemsAreDrawnIntoTheLayerOnceThenTakenFromIt) {
    const std::vector<double> still{0, 1, 2, 3};
    int redraws = 0;
    SettledPrefix::Plan plan;
    for (std::uint64_t i = 0; i < 3 * SettledPrefix::kSettleFrames; ++i) {
        plan = frame(still);
        // Nothing is kept before it has stayed still for a while.
        if (i + 1 < SettledPrefix::kSettleFrames) {
            EXPECT_EQ(plan.cached, 0u) << i;
        }
        redraws += plan.redraw;
    }
    EXPECT_EQ(plan.cached, 4u);
    EXPECT_FALSE(plan.redraw);
    EXPECT_EQ(redraws, 1);
}

TEST_F(Frames, AChangeInsideTheLayerRedrawsItWithWhatStayedBeforeTheChange) {
    settle({0, 1, 2, 3});
    // The third item moves every frame from now on.
    SettledPrefix::Plan plan = frame({0, 1, 9, 3});
    EXPECT_TRUE(plan.redraw);
    EXPECT_EQ(plan.cached, 2u);
    for (int i = 0; i < 5; ++i) {
        plan = frame({0, 1, 10.0 + i, 3});
        EXPECT_EQ(plan.cached, 2u);
        EXPECT_FALSE(plan.redraw);
    }
}

TEST_F(Frames, ItemsThatSettleBehindTheLayerJoinIt) {
    settle({0, 1, 2, 3});
    frame({0, 1, 9, 3});
    int redraws = 0;
    SettledPrefix::Plan plan;
    for (std::uint64_t i = 0; i < 2 * SettledPrefix::kSettleFrames; ++i) {
        plan = frame({0, 1, 9, 3});
        redraws += plan.redraw;
    }
    EXPECT_EQ(plan.cached, 4u);
    EXPECT_EQ(redraws, 1);
}

TEST_F(Frames, TheLayerFollowsTheListGrowingShrinkingAndBeingLost) {
    struct Case {
        const char* what;
        std::vector<double> next;
        bool forget;
        std::size_t cached;
        bool redraw;
    };
    const std::vector<Case> cases{
        {"the first item changes", {5, 1, 2, 3}, false, 0, false},
        {"an item more at the end", {0, 1, 2, 3, 4}, false, 4, false},
        {"fewer items than it holds", {0, 1}, false, 2, true},
        {"the layer was lost", {0, 1, 2, 3}, true, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settle({0, 1, 2, 3});
        if (c.forget) prefix_.forget();
        const SettledPrefix::Plan plan = frame(c.next);
        EXPECT_EQ(plan.cached, c.cached);
        EXPECT_EQ(plan.redraw, c.redraw);
    }
}

}  // namespace
}  // namespace app
