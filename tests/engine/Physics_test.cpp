/*
 * Steps a headless runtime frame by frame and compares the motion of bodies with values worked out
 * by hand. The fixture runs at 50 frames a second, so a frame holds one fixed step and frame
 * counts convert directly to simulated time. A last test, outside the fixture, follows a key
 * through press, hold and release.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/HeadlessRunner.h"
#include "engine/Rigidbody2D.h"

namespace {

using Mode = eng::Rigidbody2D::ForceMode;

class Physics : public testing::Test {
protected:
    eng::Rigidbody2D* body() { return runner.runtime().createObject("b")->add<eng::Rigidbody2D>(); }
    eng::HeadlessRunner runner{50};  // one fixed step (0.02 s) per frame
};

TEST_F(Physics, ImpulseOfMassTimesAVectorGivesThatVelocity) {
    eng::Rigidbody2D* coin = body();
    coin->setMass(2);
    coin->setGravityScale(0);
    coin->addForce({3 * 2, 4 * 2}, Mode::Impulse);
    EXPECT_EQ(coin->velocity(), (eng::Vec2{3, 4}));
    // 50 steps × 0.02 s make one second, so the distance travelled equals the velocity.
    runner.step(50);
    EXPECT_NEAR(coin->transform().position().x, 3, 1e-9);
    EXPECT_NEAR(coin->transform().position().y, 4, 1e-9);
}

TEST_F(Physics, GravityAndForcesActPerFixedStep) {
    eng::Rigidbody2D* falling = body();
    runner.step(10);
    EXPECT_NEAR(falling->velocity().y, -9.81 * 0.2, 1e-9);
    eng::Rigidbody2D* pushed = body();
    pushed->setGravityScale(0);
    pushed->addForce({10, 0});  // one step of 10 N on 1 kg
    // 10 N ÷ 1 kg × 0.02 s gives 0.2; the four later steps leave it there, because a force counts
    // for one step only.
    runner.step(5);
    EXPECT_NEAR(pushed->velocity().x, 0.2, 1e-12);
    eng::Rigidbody2D* still = body();
    still->setKinematic(true);
    still->setVelocity({5, 5});
    runner.step(5);
    // Neither gravity nor the velocity it was given moves a kinematic body.
    EXPECT_EQ(still->transform().position(), (eng::Vec3{}));
}

TEST_F(Physics, TorqueSpinsAndAngularDampingStopsTheWheel) {
    eng::Rigidbody2D* wheel = body();
    wheel->setGravityScale(0);
    wheel->setAngularDrag(0.5);
    wheel->addTorque(-2 * std::numbers::pi, Mode::Impulse);  // a turn per second, clockwise
    EXPECT_NEAR(wheel->angularVelocity(), -360, 1e-9);
    runner.step();
    // Drag divides the speed by 1 + 0.5 × 0.02 = 1.01 in a step, and the angle then advances by
    // the already damped speed.
    EXPECT_NEAR(wheel->angularVelocity(), -360 / 1.01, 1e-9);
    EXPECT_NEAR(wheel->transform().localEulerAngles().z, -360 / 1.01 * 0.02, 1e-9);
    int frames = 0;
    // Ends just under 1° a second. The turn still to come is then 100 × 0.02 s × that speed, just
    // under 2°, hence the tolerance on the final angle.
    while (wheel->angularVelocity() <= -1 && frames < 100000) {
        runner.step();
        ++frames;
    }
    // 360 × (1/1.01)^n falls below 1 after about 592 steps.
    EXPECT_NEAR(frames + 1, std::ceil(std::log(360.0) / std::log(1.01)), 1);
    // The turned angle sums the geometric series: 7.2° ÷ 1.01 × 101 = 720°, two turns.
    EXPECT_NEAR(wheel->transform().localEulerAngles().z, -720, 2);
}

TEST(Input, KeyPressShowsForOneFrameAndHoldsUntilRelease) {
    struct BackWatcher : eng::Behaviour {
        std::vector<std::uint64_t> seen;
        void update() override {
            if (runtime().input().keyDown(eng::Input::Key::Back)) {
                seen.push_back(runtime().time().frameCount());
            }
        }
    };
    eng::HeadlessRunner runner;
    auto* watcher = runner.runtime().createObject("w")->add<BackWatcher>();
    runner.step();
    runner.runtime().input().press(eng::Input::Key::Back);
    runner.step(3);
    // The press falls between frames 1 and 2, so keyDown holds in frame 2 but no longer in 3 and
    // 4, while key stays true.
    EXPECT_EQ(watcher->seen, (std::vector<std::uint64_t>{2}));
    EXPECT_TRUE(runner.runtime().input().key(eng::Input::Key::Back));
    runner.runtime().input().release(eng::Input::Key::Back);
    EXPECT_FALSE(runner.runtime().input().key(eng::Input::Key::Back));
    EXPECT_FALSE(runner.runtime().quitRequested());
    runner.runtime().quit();
    EXPECT_TRUE(runner.runtime().quitRequested());
}

}  // namespace
