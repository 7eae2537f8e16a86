#include <gtest/gtest.h>

#include "app/Effects.h"
#include "app/PoseTracker.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Runtime.h"

namespace {

// An open popup stands straight unless its animator asks to rock; the logo's "Rock"
// integer tilts it left (0), not at all (1) or right (2).
TEST(Poses, OnlyWhatHasARockIntegerRocks) {
    eng::HeadlessRunner runner(60);
    app::Effects effects;
    app::PoseTracker poses;
    struct Case {
        const char* name;
        int rock;  // -1: no "Rock" integer
        double turn;
    };
    for (const Case c : {Case{"Popup", -1, 0}, Case{"LogoLeft", 0, -6}, Case{"LogoStill", 1, 0},
                         Case{"LogoRight", 2, 6}}) {
        auto* animator = runner.runtime().createObject(c.name)->add<eng::Animator>();
        animator->setBool(eng::Animator::kOpen, true);
        if (c.rock >= 0) animator->setInteger("Rock", c.rock);
        app::PoseTracker::Pose pose;
        // Long enough for the tilt to settle.
        for (int frame = 0; frame < 60; ++frame) {
            pose = poses.advance(*animator, app::Affine{}, 1.0 / 60, effects);
            poses.endFrame();
        }
        EXPECT_NEAR(pose.turn, c.turn, 1e-9) << c.name;
    }
}

}  // namespace
