/*
 * Drives the small decorative components through simulated time and reads what they did to
 * animators, outlines, images and transforms. Each test puts a component on a new object, fills in
 * its public fields, then advances the runner by steps or seconds. The sample times lie inside a
 * phase or just past its end, so the checks do not hinge on the exact frame of a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/LDDecorations.h"
#include "core/LDConfig.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Image.h"
#include "engine/Outline.h"
#include "engine/Rigidbody2D.h"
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
    // The order of this list is the order in which the buttons pulse.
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
        // runFor takes a duration while the table holds absolute times, so only the difference is
        // run: 3.2 s from the first check to the second.
        runner.runFor(c.at - now);
        now = c.at;
        EXPECT_EQ(first->getBool("RunZoom"), c.a) << c.at;
        EXPECT_EQ(second->getBool("RunZoom"), c.b) << c.at;
    }
}

TEST_F(Decorations, TheTitleRocksAtOnceAndEveryFifteenSeconds) {
    auto* anim = object("Title")->add<eng::Animator>();
    object("Ludo")->add<LDLudoController>()->Anim = anim;
    // A single step is enough for the first pose, so the value is not held back for a full period.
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
    // A full turn takes 1.5 s, so a quarter needs 0.375 s and ends at -90 degrees, negative for
    // clockwise. The tolerance covers frames that do not fall exactly on that moment.
    runner.runFor(LDTextAnimation::kTurnSeconds / 4);
    EXPECT_NEAR(text->transform().localEulerAngles().z, -90, 2);

    eng::GameObject* sprite = object("Sprite");
    auto* outline = sprite->add<LDSpriteOutline>();
    outline->color = eng::Color{1, 0, 0, 1};
    outline->outlineSize = 3;
    runner.step();
    ASSERT_NE(sprite->get<eng::Outline>(), nullptr);
    EXPECT_TRUE(sprite->get<eng::Outline>()->isActiveAndEnabled());
    // One size feeds both axes, with y negated: 3 becomes (3, -3).
    EXPECT_EQ(sprite->get<eng::Outline>()->effectDistance(), (eng::Vec2{3, -3}));
    // No step follows, so switching the component off must reach the outline immediately.
    outline->setEnabled(false);
    EXPECT_FALSE(sprite->get<eng::Outline>()->isActiveAndEnabled());
}

// The emojis under the logo's start point that are not on their way out.
std::vector<const eng::GameObject*> emojisOf(const LDLogoController& logo) {
    std::vector<const eng::GameObject*> out;
    // An object being destroyed can still be listed as a child, so childCount alone would also
    // count the emoji that a tap has just replaced.
    for (std::size_t i = 0; i < logo.ParentPos->childCount(); ++i)
        if (!logo.ParentPos->child(i)->destroying()) out.push_back(logo.ParentPos->child(i));
    return out;
}

TEST_F(Decorations, TheLogoCheersForFiveTapsThenSulksAndEachTapReplacesTheEmoji) {
    // This local hides the fixture's helper of the same name, hence the explicit this.
    eng::GameObject* object = this->object("Logo");
    auto* logo = object->add<LDLogoController>();
    logo->ParentPos = runner.runtime().createObject("ParentPos", object);
    logo->PosEmoji = runner.runtime().createObject("PosEmoji", object);
    logo->PosEmoji->transform().setLocalPosition({0, 100, 0});
    logo->EmojiTemplate = runner.runtime().createObject("Emoji", object);
    logo->EmojiTemplate->add<eng::Image>();
    // The template stays inactive and outside ParentPos, so emojisOf never counts it.
    logo->EmojiTemplate->setActive(false);
    // Each picture carries its own index, which lets drawnFrom tell which list a drawn emoji came
    // from.
    for (int i = 0; i < 22; ++i) logo->Sprites.push_back("emoji/" + std::to_string(i));
    auto drawnFrom = [](const std::string& picture, const std::vector<int>& list) {
        for (int k : list)
            if (picture == "emoji/" + std::to_string(k)) return true;
        return false;
    };
    // The two lists share no emoji, so each tap tells which list it drew from.
    const std::vector<int> win = LDConfig::GAMEPLAY::KEY_EMOJI_WIN();
    const std::vector<int> lose = LDConfig::GAMEPLAY::KEY_EMOJI_LOSE();
    for (int k : win) ASSERT_FALSE(drawnFrom("emoji/" + std::to_string(k), lose));
    for (int tap = 1; tap <= 8; ++tap) {
        logo->ClickLogo();
        runner.step();
        const std::vector<const eng::GameObject*> shown = emojisOf(*logo);
        // Asserted because the next line reads the first entry.
        ASSERT_EQ(shown.size(), 1u) << tap;
        const std::string picture = shown[0]->get<eng::Image>()->picture();
        EXPECT_TRUE(drawnFrom(picture, tap <= 5 ? win : lose)) << tap << " " << picture;
    }
    EXPECT_EQ(logo->Count, 8);

    // Up in 0.5 s, 2 s there, back in 1 s, gone 1 s later.
    const eng::GameObject* emoji = emojisOf(*logo)[0];
    // The 0.5 s rise is over and the emoji is resting at the height of PosEmoji.
    runner.runFor(0.6);
    EXPECT_NEAR(emoji->transform().position().y, 100, 1e-6);
    // Brings the total to 3.5 s, the sum of 0.5 up, 2 waiting and 1 back, so the emoji is at its
    // start again but still present.
    runner.runFor(2.9);
    EXPECT_NEAR(emoji->transform().position().y, 0, 1e-6);
    EXPECT_EQ(emojisOf(*logo).size(), 1u);
    // The total is now 4.6 s, past removal at 4.5 s. The emoji pointer is not used from here on,
    // because its object may be gone.
    runner.runFor(1.1);
    EXPECT_TRUE(emojisOf(*logo).empty());
}

TEST_F(Decorations, TheWindPushesTheBodiesInsideItsAreaStraightAwayFromItsCentre) {
    eng::GameObject* field = object("Field");
    eng::GameObject* wind = runner.runtime().createObject("Wind", field);
    // Centred on the origin, the area reaches 100 to each side and 50 up and down. That puts (30,
    // 40) inside and (150, 0) outside.
    wind->transform().setSize({200, 100});
    wind->add<LDWindEffect>()->moveSpeed = 50;
    auto body = [&](const char* name, eng::Vec3 at) {
        eng::GameObject* o = runner.runtime().createObject(name, field);
        o->transform().setLocalPosition(at);
        auto* rb = o->add<eng::Rigidbody2D>();
        // Without gravity, the wind is the one thing in this scene that moves the body.
        rb->setGravityScale(0);
        return o;
    };
    eng::GameObject* inside = body("Inside", {30, 40, 0});
    eng::GameObject* outside = body("Outside", {150, 0, 0});
    runner.runFor(0.1);
    // 0.1 s at 50 units a second along (3, 4) / 5.
    EXPECT_NEAR(inside->transform().position().x, 33, 0.2);
    EXPECT_NEAR(inside->transform().position().y, 44, 0.2);
    EXPECT_EQ(outside->transform().position(), (eng::Vec3{150, 0, 0}));
    // Once blown out of the area it stays where it is.
    runner.runFor(1);
    const eng::Vec3 left = inside->transform().position();
    EXPECT_GT(left.y, 50);
    runner.runFor(0.5);
    // Exact equality shows that no speed is left over once the wind has let go.
    EXPECT_EQ(inside->transform().position(), left);
}

}  // namespace
}  // namespace TARN::LUDO
