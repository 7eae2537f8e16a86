#include <gtest/gtest.h>

#include "board/LDDecorations.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Outline.h"
#include "engine/Transform.h"

namespace TARN::LUDO {
namespace {

class Decorations : public ::testing::Test {
protected:
    eng::HeadlessRunner runner{60};
    eng::GameObject* object(const char* name) { return runner.runtime().createObject(name); }
};

TEST_F(Decorations, ZoomPulsesEachButtonInTurnAndStartsOver) {
    auto* first = object("A")->add<eng::Animator>();
    auto* second = object("B")->add<eng::Animator>();
    object("Zoom")->add<LDZoomButton>()->lsButtonZoom = {first, second};
    // Timeline: A 0..4, gap, B 4.5..8.5, gap, 2 s pause, A again from 11.
    const struct {
        double at;
        bool a, b;
    } checks[] = {{1, true, false},
                  {4.2, false, false},
                  {6, false, true},
                  {9.5, false, false},
                  {12, true, false}};
    double now = 0;
    for (const auto& c : checks) {
        runner.runFor(c.at - now);
        now = c.at;
        EXPECT_EQ(first->getBool("RunZoom"), c.a) << c.at;
        EXPECT_EQ(second->getBool("RunZoom"), c.b) << c.at;
    }
}

TEST_F(Decorations, TheTitleRocksAtOnceAndEveryFifteenSeconds) {
    auto* anim = object("Title")->add<eng::Animator>();
    object("Ludo")->add<LDLudoController>()->Anim = anim;
    runner.step();
    EXPECT_TRUE(anim->hasInteger("Rock"));
    // Every value drawn stays within the three poses over many draws.
    for (int i = 0; i < 20; ++i) {
        runner.runFor(LDLudoController::kEverySeconds);
        EXPECT_GE(anim->getInteger("Rock"), 0);
        EXPECT_LE(anim->getInteger("Rock"), 2);
    }
}

TEST_F(Decorations, TheTextTurnsOnceEveryOneAndAHalfSecondsAndTheOutlineFollowsItsSwitch) {
    eng::GameObject* text = object("Text");
    text->add<LDTextAnimation>();
    runner.runFor(LDTextAnimation::kTurnSeconds / 4);
    EXPECT_NEAR(text->transform().localEulerAngles().z, -90, 2);

    eng::GameObject* sprite = object("Sprite");
    auto* outline = sprite->add<LDSpriteOutline>();
    outline->color = eng::Color{1, 0, 0, 1};
    outline->outlineSize = 3;
    runner.step();
    ASSERT_NE(sprite->get<eng::Outline>(), nullptr);
    EXPECT_TRUE(sprite->get<eng::Outline>()->isActiveAndEnabled());
    EXPECT_EQ(sprite->get<eng::Outline>()->effectDistance(), (eng::Vec2{3, -3}));
    outline->setEnabled(false);
    EXPECT_FALSE(sprite->get<eng::Outline>()->isActiveAndEnabled());
}

}  // namespace
}  // namespace TARN::LUDO
