/*
 * Checks tweens, which change a position, scale, rotation, colour or plain number over time, by
 * stepping a 30 fps runner and looking at the values on exact frames. A tween is started by a free
 * function, shaped by chained setters, stepped by the runtime of its target, and ends by
 * completing, by being killed or with its target. Several tests pair tweens with coroutines that
 * wait for the same time, so the order of work within a frame matters. The last test keeps two
 * runtimes alive to show that the target's runtime is used, not the current one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/HeadlessRunner.h"
#include "engine/Image.h"
#include "engine/Tween.h"
#include "engine/Wait.h"

namespace {

using eng::Ease;
using eng::Vec3;

// At 30 fps a tween of 0.1 s takes 3 frames and one of 0.5 s takes 15, which is where the step
// counts in these tests come from. Each test has a fresh runner, so frame counts start at zero.
class Tweens : public testing::Test {
protected:
    eng::Runtime& rt() { return runner.runtime(); }
    eng::GameObject* make(Vec3 at = {}) {
        eng::GameObject* o = rt().createObject("o");
        o->transform().setLocalPosition(at);
        return o;
    }
    Vec3 pos(eng::GameObject* o) { return o->transform().position(); }

    eng::HeadlessRunner runner{30};
};

TEST_F(Tweens, MoveEndsExactlyOnItsFrameWithTheExactEndValue) {
    eng::GameObject* token = make({0.1, 0.7, 0});
    const Vec3 target{0.3, -0.2, 0};
    int completed = 0;
    std::uint64_t completedAt = 0;
    eng::moveTo(token, target, 0.5).setEase(Ease::Linear).onComplete([&] {
        ++completed;
        completedAt = rt().time().frameCount();
    });
    runner.step(5);
    // 5 of 15 frames are a third of the way: 0.1 + 0.2 / 3, about 0.167.
    EXPECT_NEAR(pos(token).x, 0.1 + 0.2 * (5.0 / 15), 1e-12);
    runner.step(9);
    // 14 frames have run, one short of the end, so neither the callback nor the end value may show
    // yet.
    EXPECT_EQ(completed, 0);
    EXPECT_NE(pos(token), target);
    runner.step();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(completedAt, 15u);
    // Compared without a tolerance: code that waits for a token to stand exactly on its target
    // relies on this.
    EXPECT_EQ(pos(token), target) << "bit-exact end value";
    runner.step(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(rt().tweens().activeCount(), 0u);
}

TEST_F(Tweens, RoutineWaitingTheSameDurationSeesTheEndValue) {
    struct Walker : eng::Behaviour {
        Vec3 seen;
        eng::Routine walk() {
            eng::moveTo(gameObject(), {4, 0, 0}, 0.15).setEase(Ease::Linear);
            // 0.15 s is 4.5 frames, so both the tween and the wait finish on the fifth. The tween
            // has to be stepped before the routine resumes in that frame, or the position read
            // next would be short of the end.
            co_await eng::Seconds(0.15);
            seen = transform().position();
        }
    };
    auto* walker = make()->add<Walker>();
    walker->startRoutine(walker->walk());
    runner.step(5);
    EXPECT_EQ(walker->seen, (Vec3{4, 0, 0}));
}

TEST_F(Tweens, EasesShapeTheWayAndMeetTheEnds) {
    struct Case {
        Ease ease;
        double atQuarter;
    };
    // The tweens last 4 frames, so one step is a quarter of the way. OutQuad gives 0.25 * 1.75 =
    // 0.4375 there, for example, which is 43.75 of 100.
    const Case cases[] = {
        {Ease::Linear, 0.25},
        {Ease::OutQuad, 0.25 * (2 - 0.25)},
        {Ease::OutCirc, std::sqrt(1 - 0.75 * 0.75)},
        {Ease::InQuad, 0.0625},
    };
    for (const Case& c : cases) {
        eng::GameObject* o = make();
        eng::moveLocalTo(o, {100, 0, 0}, 4.0 / 30).setEase(c.ease);
        runner.step();
        EXPECT_NEAR(o->transform().localPosition().x, 100 * c.atQuarter, 1e-9);
    }
    // Both ends must be exact for each ease, including OutBack. The loop stops at OutBack, so an
    // ease declared after it needs a new bound.
    for (int e = 0; e <= static_cast<int>(Ease::OutBack); ++e) {
        EXPECT_EQ(eng::applyEase(static_cast<Ease>(e), 0), 0);
        EXPECT_EQ(eng::applyEase(static_cast<Ease>(e), 1), 1);
    }
    eng::GameObject* o = make();
    // The expected 43.75 is the OutQuad value, which makes OutQuad the default.
    eng::moveLocalTo(o, {100, 0, 0}, 4.0 / 30);  // default ease
    runner.step();
    EXPECT_NEAR(o->transform().localPosition().x, 100 * 0.25 * 1.75, 1e-9);
}

TEST_F(Tweens, ScaledTweensFollowTheTimeScaleAndRealTimeOnesDoNot) {
    eng::GameObject* scaled = make();
    eng::GameObject* real = make();
    int done = 0;
    eng::moveTo(scaled, {1, 0, 0}, 1).onComplete([&] { ++done; });
    // Adds 10 where the scaled tween adds 1, so the sum tells which of them has completed.
    eng::moveTo(real, {1, 0, 0}, 1).setRealTime().onComplete([&] { done += 10; });
    // One second at scale 10 passes in 3 frames, while the real-time tween still needs all 30: 3 +
    // 26 + 1.
    rt().time().setTimeScale(10);
    runner.step(3);
    EXPECT_EQ(done, 1);
    runner.step(26);
    EXPECT_EQ(done, 1);
    runner.step();
    EXPECT_EQ(done, 11);
}

TEST_F(Tweens, DelayedTweenTakesItsStartValueWhenTheDelayEnds) {
    eng::GameObject* o = make();
    // Three frames of delay are followed by three of movement, so the tween ends on frame 6.
    eng::moveTo(o, {10, 0, 0}, 0.1).setDelay(0.1).setEase(Ease::Linear);
    runner.step(2);
    EXPECT_EQ(pos(o).x, 0);
    o->transform().setPosition({4, 0, 0});  // moved by someone else during the delay
    runner.step();                          // the delay ends: the start is taken here
    EXPECT_EQ(pos(o).x, 4);
    runner.step();
    // One frame of three from the start value 4 towards 10: 4 + 6 / 3 = 6.
    EXPECT_NEAR(pos(o).x, 4 + 6.0 / 3, 1e-9);
    runner.step(2);
    EXPECT_EQ(pos(o).x, 10);
}

TEST_F(Tweens, KillStopsWhereItIsOrCompletes) {
    eng::GameObject* a = make();
    eng::GameObject* b = make();
    int callbacks = 0;
    eng::Tween ta = eng::moveTo(a, {9, 0, 0}, 1).onComplete([&] { ++callbacks; });
    eng::Tween tb = eng::moveTo(b, {9, 0, 0}, 1).onComplete([&] { ++callbacks; });
    runner.step(3);
    const Vec3 stopped = pos(a);
    ta.kill();
    // With true, the tween jumps to its end value and runs its completion, which is the one
    // callback counted below. A plain kill does neither.
    tb.kill(true);
    EXPECT_FALSE(ta.active());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(pos(b), (Vec3{9, 0, 0}));
    // Longer than the 30 frames the tween would have lasted, so one that was still running would
    // have moved the object.
    runner.step(40);
    EXPECT_EQ(pos(a), stopped);
    ta.kill(true);  // a stale handle does nothing
    EXPECT_EQ(callbacks, 1);

    eng::moveTo(a, {1, 1, 0}, 1);
    eng::scaleTo(a, 2.0, 1);
    eng::moveTo(b, {1, 1, 0}, 1);
    // Counts the tweens it killed, the move and the scale of a, and leaves the one on b running.
    EXPECT_EQ(eng::killTweens(a), 2);
    EXPECT_EQ(rt().tweens().activeCount(), 1u);
}

TEST_F(Tweens, TweenDiesSilentlyWithItsTarget) {
    eng::GameObject* o = make();
    auto* image = make()->add<eng::Image>();
    int callbacks = 0;
    eng::moveTo(o, {1, 0, 0}, 0.5).onComplete([&] { ++callbacks; });
    // This tween's target is a component, not the object, and must end as well when the object
    // that holds it is destroyed.
    eng::fillTo(image, 0, 0.5).onComplete([&] { ++callbacks; });
    runner.step(2);
    o->destroy();
    image->gameObject()->destroy();
    // Runs past frame 15, where both completions would have been called.
    runner.step(30);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(rt().tweens().activeCount(), 0u);
}

TEST_F(Tweens, PathRunsThroughTheWaypointsAtEvenSpeed) {
    eng::GameObject* o = make({0, 0, 0});
    // The start position counts as the first point, so there are three legs of 3 units. Over 9
    // frames that is one unit per frame and a corner every third frame.
    eng::pathTo(o, {{3, 0, 0}, {3, 3, 0}, {0, 3, 0}}, 0.3).setEase(Ease::Linear);  // 9 units
    runner.step(3);  // a third of the way: the first corner
    EXPECT_NEAR(pos(o).x, 3, 1e-9);
    EXPECT_NEAR(pos(o).y, 0, 1e-9);
    runner.step(3);
    EXPECT_NEAR(pos(o).x, 3, 1e-9);
    EXPECT_NEAR(pos(o).y, 3, 1e-9);
    runner.step(3);
    EXPECT_EQ(pos(o), (Vec3{0, 3, 0}));
}

TEST_F(Tweens, ShakeMovesWithinItsStrengthAndEndsOnTheStart) {
    eng::GameObject* o = make();
    // A scale other than 1 shows that the shake returns to the value it found, not to a default.
    o->transform().setLocalScale({1.5, 1.5, 1});
    eng::shakeScale(o, 0.5, 1, 10, 90, true);
    bool moved = false;
    // Looks at frames 1 to 14 of 15. The last one is stepped separately, because there the scale
    // must be back exactly.
    for (int i = 0; i < 14; ++i) {
        runner.step();
        const Vec3 s = o->transform().localScale();
        moved = moved || s != Vec3{1.5, 1.5, 1};
        EXPECT_LE(Vec3::distance(s, {1.5, 1.5, 1}), 1 + 1e-9);
    }
    EXPECT_TRUE(moved);
    runner.step();
    EXPECT_EQ(o->transform().localScale(), (Vec3{1.5, 1.5, 1}));
}

TEST_F(Tweens, GraphicsTintFadeAndFill) {
    auto* image = make()->add<eng::Image>();
    image->setColor(eng::Color::bytes(255, 255, 255, 255));
    eng::colorTo(image, eng::Color::bytes(0, 0, 0, 255), 0.2).setEase(Ease::Linear);
    eng::fillTo(image, 0.25f, 0.2);
    runner.step(3);
    // Halfway through 6 frames, white to black has reached 0.5.
    EXPECT_NEAR(image->color().r, 0.5, 1e-6);
    runner.step(3);
    EXPECT_EQ(image->color(), eng::Color::black());
    EXPECT_EQ(image->fillAmount(), 0.25f);
    eng::fadeTo(image, 0, 0.1);
    runner.step(3);
    // A fade changes the alpha alone, so the colour stays black.
    EXPECT_EQ(image->color(), eng::Color::black().withAlpha(0));
}

TEST_F(Tweens, RelativeRotationSpinsAWholeTurnAndChainsFromCompletion) {
    eng::GameObject* o = make();
    // A whole turn starts and ends at the same orientation, so the tween has to interpolate the
    // angles themselves. Taking the shortest way round would not move at all.
    eng::rotateTo(o, {0, 0, 360}, 0.1).setRelative().setEase(Ease::Linear).onComplete([&] {
        eng::moveLocalTo(o, {0, 10, 0}, 0.1).setRelative();
    });
    runner.step(2);
    // Two of three frames make 240 degrees.
    EXPECT_GT(o->transform().localEulerAngles().z, 180);
    runner.step();
    // The end angle stays 360 and is not wrapped to 0.
    EXPECT_EQ(o->transform().localEulerAngles().z, 360);
    EXPECT_EQ(o->transform().localPosition().y, 0) << "the chained tween starts next frame";
    runner.step(3);
    EXPECT_EQ(o->transform().localPosition().y, 10);
}

TEST_F(Tweens, ValueTweenFeedsItsSetter) {
    eng::GameObject* o = make();
    std::vector<double> seen;
    eng::valueTo(o, 10, 0, 0.1, [&](double v) { seen.push_back(v); }).setEase(Ease::Linear);
    runner.step(4);
    // Four frames were stepped but the tween lasts three, so the setter is not called again after
    // the end value.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 10 - 10.0 / 3, 1e-9);
    EXPECT_EQ(seen[2], 0);
}

// A setter or a completion that starts tweens grows the tween records while its own
// record is being stepped; the stepping record and the running setter must survive that
// (under AddressSanitizer a dangling one is a heap use-after-free).
TEST_F(Tweens, SettersAndCompletionsMayStartManyTweens) {
    eng::GameObject* o = make();
    eng::GameObject* other = make();
    std::vector<double> seen;
    int started = 0;
    int completed = 0;
    const std::string tag(64, 'x');  // on the heap, so a moved-from capture is noticed
    eng::valueTo(o, 0, 1, 0.1,
                 [&, tag](double v) {
                     // These moves last 30 frames, so they pile up during the test and none
                     // finishes.
                     for (int i = 0; i < 64; ++i, ++started) eng::moveTo(other, {v, 0, 0}, 1);
                     // Adding the length of the captured string mixes the state of the capture
                     // into each value: the first is 64 + 1/3, and a lost string would give just
                     // 1/3.
                     seen.push_back(v + static_cast<double>(tag.size()));
                 })
        .setEase(Ease::Linear)
        .onComplete([&, tag] {
            for (int i = 0; i < 64; ++i) eng::scaleTo(other, 2, 1);
            completed += static_cast<int>(tag.size());
        });
    runner.step(4);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 64 + 1.0 / 3, 1e-9);
    EXPECT_EQ(seen[2], 64 + 1.0);
    EXPECT_EQ(started, 3 * 64);
    // The completion adds 64 once, so this also shows that it ran a single time.
    EXPECT_EQ(completed, 64);
}

}  // namespace

namespace {

// A token walking cell by cell: a tween and a wait of the same length per cell, then one
// frame, the way the board screens sequence their moves.
class Walker : public eng::Behaviour {
public:
    std::vector<Vec3> cells;
    std::vector<std::uint64_t> arrivals;
    bool done = false;

    // The step length is taken by value, so the coroutine keeps its own copy across its waits.
    eng::Routine walk(double stepSeconds) {
        for (const Vec3& cell : cells) {
            eng::moveTo(gameObject(), cell, stepSeconds).setEase(Ease::Linear);
            co_await eng::Seconds(stepSeconds);
            co_await eng::NextFrame();
            // Only an exact arrival is recorded. A tween that ended late would leave the list
            // short, which the size check in the test catches.
            if (transform().position() == cell) arrivals.push_back(runtime().time().frameCount());
        }
        done = true;
    }
};

TEST_F(Tweens, CellByCellWalkTakesItsStepsPlusAFrameEachAtAnySpeed) {
    struct Case {
        double scale;
        std::uint64_t framesPerCell;
    };
    // 0.15 s per cell at 30 fps: 5 frames, plus one; at scale 3 two frames (0.1 s per
    // frame), plus one; at scale 20 one, plus one.
    const Case cases[] = {{1, 6}, {2, 4}, {3, 3}, {10, 2}, {20, 2}};
    for (const Case& c : cases) {
        // A runner of its own starts each case at frame zero, so arrivals can be compared with
        // absolute frame numbers.
        eng::HeadlessRunner local(30);
        local.runtime().time().setTimeScale(c.scale);
        auto* walker = local.runtime().createObject("token")->add<Walker>();
        walker->cells = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}};
        walker->startRoutine(walker->walk(0.15));
        ASSERT_TRUE(local.runUntil([&] { return walker->done; }, 10));
        ASSERT_EQ(walker->arrivals.size(), 4u) << "scale " << c.scale;
        for (std::size_t i = 0; i < 4; ++i) {
            // At scale 2 a frame is 0.067 s of game time, so 0.15 s takes 3 frames plus one, and
            // the arrivals are 4, 8, 12 and 16.
            EXPECT_EQ(walker->arrivals[i], c.framesPerCell * (i + 1)) << "scale " << c.scale;
        }
    }
}

}  // namespace

namespace {

// With two runtimes, the newer one is current; what is done to an object of the older
// one must happen in the older one.
TEST(TwoRuntimes, FreeFunctionsActOnTheRuntimeOfTheirObject) {
    eng::HeadlessRunner older;
    eng::GameObject* root = older.runtime().createObject("root");
    eng::GameObject* doomed = older.runtime().createObject("doomed");
    eng::HeadlessRunner newer;
    ASSERT_EQ(&eng::Runtime::current(), &newer.runtime());

    // Called while the newer runtime is current, so only the parent can lead to the older one.
    eng::GameObject* child = eng::createObject("child", root);
    EXPECT_EQ(&child->runtime(), &older.runtime());
    eng::GameObject* copy = eng::instantiate(*root);
    EXPECT_EQ(&copy->runtime(), &older.runtime());
    eng::moveTo(child, {1, 0, 0}, 0.1);
    eng::valueTo(root, 0, 1, 0.1, [](double) {});
    EXPECT_EQ(older.runtime().tweens().activeCount(), 2u);
    EXPECT_EQ(newer.runtime().tweens().activeCount(), 0u);
    // Only the value tween on root is counted. The move on its child is left alone, so killing
    // does not reach down the hierarchy.
    EXPECT_EQ(eng::killTweens(root, false), 1);

    eng::Handle<eng::GameObject> gone = doomed;
    eng::destroy(doomed);
    // Only the older runner is stepped, so the destruction cannot depend on a frame of the current
    // runtime. The handle then tests false, whereas the raw pointer must not be used any more.
    older.step();
    EXPECT_FALSE(gone) << "destroyed by its own runtime's frame";
}

}  // namespace
