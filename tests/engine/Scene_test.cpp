/*
 * Loads small registered scenes and checks what is torn down, what survives and when the switch
 * takes place. Outside a frame a load happens at once; requested from a frame or a routine, it is
 * put off until the caller can safely be destroyed. The fixture registers two builders whose
 * probes write to one log, so teardown and setup can be compared in order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/HeadlessRunner.h"

namespace {

using enginetest::Probe;
using testing::ElementsAre;

class Manager : public eng::Behaviour {
public:
    // Marking the object also detaches it from its parent, so the teardown of MenuRoot does not
    // take it along.
    void awake() override { eng::markSurvive(gameObject()); }
};

class Scenes : public testing::Test {
protected:
    Scenes() {
        // The builder runs at each load, not here; it captures this for the log, so the fixture
        // must outlive the runtime's use of it.
        rt().registerScene("Menu", [this](eng::Runtime& r) {
            eng::GameObject* root = r.createObject("MenuRoot");
            root->add<Probe>(&log, "menu");
            r.createObject("Button", root);
        });
        rt().registerScene("Board", [this](eng::Runtime& r) {
            r.createObject("BoardRoot")->add<Probe>(&log, "board");
        });
    }
    eng::Runtime& rt() { return runner.runtime(); }

    std::vector<std::string> log;  // outlives the runner, whose teardown still logs
    eng::HeadlessRunner runner;
};

TEST_F(Scenes, LoadReplacesEveryObjectExceptSurvivors) {
    ASSERT_TRUE(rt().loadScene("Menu"));
    eng::GameObject* managerObject = rt().createObject("Turns", rt().find("MenuRoot"));
    managerObject->add<Manager>();
    EXPECT_EQ(managerObject->parent(), nullptr) << "survivors live at the root";
    runner.step();
    // Drops the hooks of the first load and frame, leaving just those of the switch.
    log.clear();

    ASSERT_TRUE(rt().loadScene("Board"));
    EXPECT_EQ(rt().sceneName(), "Board");
    EXPECT_EQ(rt().find("MenuRoot"), nullptr);
    EXPECT_EQ(rt().find("Button"), nullptr);
    EXPECT_NE(rt().findObjectOfType<Manager>(), nullptr);
    // The old scene is gone before the new one wakes. No "board:start" appears, because no frame
    // has run since the load.
    EXPECT_THAT(log, ElementsAre("menu:disable", "menu:destroy", "board:awake", "board:enable"));
}

TEST_F(Scenes, LoadRequestedDuringAFrameHappensAtItsEnd) {
    struct Loader : eng::Behaviour {
        // The caller belongs to the scene being replaced, so an immediate load would destroy it
        // inside its own update.
        void update() override { runtime().loadScene("Board"); }
    };
    rt().loadScene("Menu");
    rt().find("MenuRoot")->add<Loader>();
    runner.step();
    EXPECT_EQ(rt().sceneName(), "Board");
    EXPECT_NE(rt().find("BoardRoot"), nullptr);
}

TEST_F(Scenes, LoadFromARoutineWaitsUntilTheRoutineIsOffTheStack) {
    struct Switcher : eng::Behaviour {
        bool after = false;
        eng::Routine go() {
            runtime().loadScene("Board");
            after = true;  // this object still exists here
            co_return;
        }
    };
    rt().loadScene("Menu");
    auto* switcher = rt().find("MenuRoot")->add<Switcher>();
    // Tests false once its object is destroyed, so it can be checked after the switch, when the
    // raw pointer would dangle.
    const eng::Handle<Switcher> handle(switcher);
    // Runs go() at once up to co_return; the load is only noted, and the scene name stays "Menu"
    // until the next step.
    switcher->startRoutine(switcher->go());  // outside any frame
    EXPECT_TRUE(switcher->after);
    EXPECT_EQ(rt().sceneName(), "Menu");
    runner.step();
    EXPECT_EQ(rt().sceneName(), "Board");
    EXPECT_FALSE(handle);
}

TEST_F(Scenes, UnknownSceneIsRefusedAndNothingIsLost) {
    rt().loadScene("Menu");
    // The name is checked before anything is torn down, so a failed load leaves the current scene
    // whole.
    EXPECT_FALSE(rt().loadScene("Nowhere"));
    EXPECT_EQ(rt().sceneName(), "Menu");
    EXPECT_NE(rt().find("MenuRoot"), nullptr);
}

TEST_F(Scenes, LoadedListenersHearTheName) {
    std::vector<std::string> loaded;
    rt().onSceneLoaded([&loaded](const std::string& name) { loaded.push_back(name); });
    rt().loadScene("Menu");
    rt().loadScene("Board");
    EXPECT_THAT(loaded, ElementsAre("Menu", "Board"));
}

}  // namespace
