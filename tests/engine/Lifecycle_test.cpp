/*
 * Pins down when behaviours receive their hooks. Probes append their name and hook to a shared
 * log, and each test acts, steps frames and compares the entries taken since the last look. Awake,
 * enable and disable run inside the call that causes them, whereas start and the update hooks wait
 * for a frame and destruction waits for its end. The remaining tests cover what bends this order:
 * inactive parents, deferred building, spawning during an update and hooks that switch their own
 * object off.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/HeadlessRunner.h"

namespace {

using enginetest::Probe;
using testing::ElementsAre;
using testing::IsEmpty;

class Lifecycle : public testing::Test {
protected:
    // A fixed step longer than a frame, so that fixed updates show up on some frames only.
    Lifecycle() { rt().time().setFixedDeltaTime(0.05); }

    eng::Runtime& rt() { return runner.runtime(); }
    // Returns the entries so far and leaves the log empty, so each check sees only what happened
    // since the one before.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    std::vector<std::string> log;    // outlives the runner, whose teardown still logs
    eng::HeadlessRunner runner{20};  // 0.05 s frames
};

TEST_F(Lifecycle, HooksRunInOrderAcrossFramesAndDestruction) {
    eng::GameObject* object = rt().createObject("a");
    object->add<Probe>(&log, "a");
    EXPECT_THAT(take(), ElementsAre("a:awake", "a:enable"));

    runner.step();
    EXPECT_THAT(take(), ElementsAre("a:start", "a:fixed", "a:update", "a:late"));

    object->destroy();
    // Only the request has been made here. The object still takes part in the whole next frame,
    // and disable and destroy follow after its late update.
    EXPECT_THAT(take(), IsEmpty()) << "destruction waits for the end of the frame";
    runner.step();
    EXPECT_THAT(take(), ElementsAre("a:fixed", "a:update", "a:late", "a:disable", "a:destroy"));
    EXPECT_EQ(rt().rootCount(), 0u);
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivationBeforeAwake) {
    eng::GameObject* parent = rt().createObject("parent");
    parent->setActive(false);
    eng::GameObject* child = rt().createObject("child", parent);
    child->add<Probe>(&log, "c");
    runner.step();
    EXPECT_THAT(take(), IsEmpty());
    // The child's own flag is on; it is the parent that holds back awake, even across a whole
    // frame.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->setActive(true);
    EXPECT_THAT(take(), ElementsAre("c:awake", "c:enable"));
    parent->setActive(false);
    EXPECT_THAT(take(), ElementsAre("c:disable"));
    parent->setActive(true);
    runner.step();
    // Awake is not repeated on the second activation. Start appears only now because the object
    // was switched off again before any frame could run it.
    EXPECT_THAT(take(), ElementsAre("c:enable", "c:start", "c:fixed", "c:update", "c:late"));
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoUpdatesAndStartsOnlyOnce) {
    auto* probe = rt().createObject("a")->add<Probe>(&log, "a");
    runner.step();
    take();
    probe->setEnabled(false);
    runner.step();
    // The disable comes from setEnabled itself; the frame that follows adds nothing.
    EXPECT_THAT(take(), ElementsAre("a:disable"));
    probe->setEnabled(true);
    runner.step();
    // No second start, since the behaviour had already started in its first frame.
    EXPECT_THAT(take(), ElementsAre("a:enable", "a:fixed", "a:update", "a:late"));
}

TEST_F(Lifecycle, BuildHoldsAwakeUntilFieldsAreSetThenAwakesBeforeEnables) {
    struct Reader : eng::Behaviour {
        int value = 0;
        int seenInAwake = -1;
        void awake() override { seenInAwake = value; }
    };
    Reader* reader = nullptr;
    // Hooks of everything created inside the callback are held until it returns. Then all awakes
    // run before the first enable, so an enable hook may rely on every object of the batch having
    // woken.
    rt().build([&] {
        eng::GameObject* object = rt().createObject("a");
        object->add<Probe>(&log, "first");
        reader = object->add<Reader>();
        reader->value = 7;
        // A second object, to show that the awake and enable passes span the whole batch and not
        // one object at a time.
        rt().createObject("b")->add<Probe>(&log, "second");
        EXPECT_THAT(log, IsEmpty());
    });
    EXPECT_EQ(reader->seenInAwake, 7);
    EXPECT_THAT(take(),
                ElementsAre("first:awake", "second:awake", "first:enable", "second:enable"));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsInTheNextFrame) {
    struct Spawner : eng::Behaviour {
        std::vector<std::string>* log = nullptr;
        bool spawned = false;
        void update() override {
            // Update runs every frame, so without this flag the second step would spawn another
            // probe and add to the log.
            if (spawned) return;
            spawned = true;
            runtime().createObject("late")->add<Probe>(log, "late");
        }
    };
    rt().createObject("s")->add<Spawner>()->log = &log;
    runner.step();
    // Creation wakes and enables the probe at once, in the middle of the update. It gets no start
    // or update in that same frame.
    EXPECT_THAT(take(), ElementsAre("late:awake", "late:enable"));
    runner.step();
    EXPECT_THAT(take(), ElementsAre("late:start", "late:fixed", "late:update", "late:late"));
}

TEST_F(Lifecycle, DelayedDestroyHappensAtEndOfFirstFrameReachingTheDelay) {
    eng::GameObject* object = rt().createObject("fx");
    const eng::Handle<eng::GameObject> handle(object);
    rt().destroy(object, 0.2);  // 4 frames of 0.05 s
    // At 0.05 s a frame, three steps reach 0.15 s and the object is still there; the fourth
    // reaches 0.2 s and removes it.
    runner.step(3);
    EXPECT_TRUE(handle);
    runner.step();
    EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    eng::GameObject* object = rt().createObject("a");
    auto* probe = object->add<Probe>(&log, "a");
    const eng::Handle<Probe> handle(probe);
    runner.step();
    take();
    probe->destroy();
    runner.step();
    // As with a whole object, the component gets the rest of its last frame before disable and
    // destroy, but its object stays in the tree.
    EXPECT_THAT(take(), ElementsAre("a:fixed", "a:update", "a:late", "a:disable", "a:destroy"));
    EXPECT_FALSE(handle);
    EXPECT_EQ(object->componentCount(), 0u);
    EXPECT_EQ(rt().rootCount(), 1u);
}

TEST_F(Lifecycle, NeverAwokenBehaviourGetsNoDestroyHook) {
    eng::GameObject* object = rt().createObject("a");
    // Switched off before the probe is added, so awake never runs. Without an awake there is
    // nothing to undo, and neither disable nor destroy is sent.
    object->setActive(false);
    object->add<Probe>(&log, "a");
    object->destroy();
    runner.step();
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(Lifecycle, OnlyOverriddenFrameHooksAreCalled) {
    // A behaviour without update must not be visited per frame; one that overrides only
    // lateUpdate gets only that.
    struct LateOnly : eng::Behaviour {
        int late = 0;
        void lateUpdate() override { ++late; }
    };
    auto* late = rt().createObject("a")->add<LateOnly>();
    runner.step(3);
    EXPECT_EQ(late->late, 3);
}

TEST_F(Lifecycle, DeactivationInsideAHookOfTheSameObjectIsHonoured) {
    struct SelfHider : eng::Behaviour {
        // Runs in the middle of the activation that triggered it, so the object is off again
        // before the components after this one are reached.
        void onEnable() override { gameObject()->setActive(false); }
    };
    eng::GameObject* object = rt().createObject("a");
    object->setActive(false);
    // The order of adding matters: the hider has to come before the probe, so that its hook runs
    // first.
    object->add<SelfHider>();
    object->add<Probe>(&log, "p");
    object->setActive(true);
    EXPECT_FALSE(object->activeInHierarchy());
    EXPECT_THAT(take(), IsEmpty()) << "the second component never saw an active object";
}

TEST_F(Lifecycle, ApplicationPauseReachesLiveBehavioursOnly) {
    struct Pausable : eng::Behaviour {
        std::vector<bool> seen;
        void onApplicationPause(bool paused) override { seen.push_back(paused); }
    };
    auto* live = rt().createObject("a")->add<Pausable>();
    auto* hidden = rt().createObject("b")->add<Pausable>();
    // Already off when the pause is announced, so it misses both calls.
    hidden->gameObject()->setActive(false);
    rt().setApplicationPaused(true);
    rt().setApplicationPaused(false);
    EXPECT_THAT(live->seen, ElementsAre(true, false));
    EXPECT_THAT(hidden->seen, IsEmpty());
}

}  // namespace
