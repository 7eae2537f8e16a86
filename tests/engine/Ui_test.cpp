/*
 * Checks the widgets without drawing or real input: tests build small object trees, call what a
 * pointer or keyboard would trigger, and read the state back. Buttons depend on the active state
 * of their parents and on which graphic lies on top at a point. Scroll views turn a content
 * position into a normalized one and back, and input fields count characters, not bytes. Animators
 * are checked only as holders of triggers, parameters and the played state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/HeadlessRunner.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Outline.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"

namespace {

using testing::ElementsAre;

class Ui : public testing::Test {
protected:
    eng::Runtime& rt() { return runner.runtime(); }
    // The position is set in world space after the parent is attached, so coordinates in the tests
    // are world coordinates for children too. The icon at x = 60 below is at 60, not at 60 beyond
    // its parent.
    eng::GameObject* box(const char* name, eng::Vec3 at, eng::Vec2 size,
                         eng::GameObject* parent = nullptr) {
        eng::GameObject* o = rt().createObject(name, parent);
        o->transform().setPosition(at);
        o->transform().setSize(size);
        return o;
    }
    eng::HeadlessRunner runner;
};

TEST_F(Ui, ButtonClickRunsListenersOnlyWhenItCan) {
    eng::GameObject* parent = rt().createObject("panel");
    auto* button = rt().createObject("ok", parent)->add<eng::Button>();
    std::vector<int> calls;
    button->addListener([&] { calls.push_back(1); });
    // Replaces the listener list while it is being run. The running click must neither lose its
    // place nor call the new listener, so the first click gives 1 and 2 and the second gives 3.
    button->addListener([&] {
        calls.push_back(2);
        button->removeAllListeners();  // takes effect from the next click
        button->addListener([&] { calls.push_back(3); });
    });
    EXPECT_TRUE(button->click());
    EXPECT_TRUE(button->click());
    EXPECT_THAT(calls, ElementsAre(1, 2, 3));

    calls.clear();
    button->setInteractable(false);
    EXPECT_FALSE(button->click());
    button->setInteractable(true);
    // The button itself stays active and enabled here, so an inactive parent alone is enough to
    // refuse the click.
    parent->setActive(false);
    EXPECT_FALSE(button->click());
    parent->setActive(true);
    button->setEnabled(false);
    EXPECT_FALSE(button->click());
    EXPECT_TRUE(calls.empty());
}

TEST_F(Ui, TopmostButtonUnderAPoint) {
    // Along x, back covers -100 to 100, front 0 to 100, the icon 50 to 70 and the cover -100 to
    // -80. Each point tested below is chosen from these ranges.
    eng::GameObject* canvas = box("canvas", {0, 0, 0}, {1000, 1000});
    auto* back = box("back", {0, 0, 0}, {200, 100}, canvas)->add<eng::Button>();
    auto* front = box("front", {50, 0, 0}, {100, 100}, canvas)->add<eng::Button>();
    box("icon", {60, 0, 0}, {20, 20}, front->gameObject())->add<eng::Image>();
    auto* cover = box("cover", {-90, 0, 0}, {20, 20}, canvas)->add<eng::Image>();

    EXPECT_EQ(eng::Button::topmostAt(rt(), {-50, 0}), back);
    EXPECT_EQ(eng::Button::topmostAt(rt(), {20, 0}), front) << "later sibling is on top";
    // The icon has no button of its own, so the hit is passed up to the button on its parent.
    EXPECT_EQ(eng::Button::topmostAt(rt(), {60, 0}), front) << "its icon presses it";
    // The cover is hit first and has no button on itself or above it. The search ends there and
    // does not go on to the button behind.
    EXPECT_EQ(eng::Button::topmostAt(rt(), {-90, 0}), nullptr) << "an image on top hides";
    cover->setRaycastTarget(false);
    EXPECT_EQ(eng::Button::topmostAt(rt(), {-90, 0}), back);
    EXPECT_EQ(eng::Button::topmostAt(rt(), {0, 300}), nullptr);
    front->gameObject()->setActive(false);
    EXPECT_EQ(eng::Button::topmostAt(rt(), {20, 0}), back);
    canvas->transform().setLocalScale({2, 2, 1});
    // At twice the size back reaches from -200 to 200, so -190 hits it only if the parent's scale
    // is applied. The cover is there too but no longer catches the pointer.
    EXPECT_EQ(eng::Button::topmostAt(rt(), {-190, 0}), back) << "rectangles scale too";
}

TEST_F(Ui, AnimatorTriggersStayUntilConsumedOrReset) {
    auto* anim = rt().createObject("dice")->add<eng::Animator>();
    anim->setTrigger("Scale");
    anim->setTrigger("Normal");
    // Takes back one trigger and leaves the other pending.
    anim->resetTrigger("Normal");
    EXPECT_THAT(anim->pendingTriggers(), ElementsAre("Scale"));
    EXPECT_TRUE(anim->consumeTrigger("Scale"));
    // Consuming clears the trigger, so a second attempt finds nothing.
    EXPECT_FALSE(anim->consumeTrigger("Scale"));
    EXPECT_FALSE(anim->isTriggerSet("Unknown"));

    // Set through the constant and read back through the text "Open", which shows that both name
    // the same parameter.
    anim->setBool(eng::Animator::kOpen, true);
    anim->setInteger("Rock", 2);
    anim->setFloat("Speed", 0.5);
    EXPECT_TRUE(anim->getBool("Open"));
    EXPECT_EQ(anim->getInteger("Rock"), 2);
    EXPECT_EQ(anim->getFloat("Speed"), 0.5);
    EXPECT_FALSE(anim->getBool("Rock")) << "kinds do not share a name";
    anim->setBool("Open", false);
    EXPECT_FALSE(anim->getBool("Open"));

    anim->play("Open");
    anim->play("Open");
    EXPECT_EQ(anim->playedState(), "Open");
    // Playing the state that is already playing counts again, so a repeated request can be
    // noticed.
    EXPECT_EQ(anim->playCount(), 2u);
}

TEST_F(Ui, ScrollRectMapsContentPositionToNormalizedAndClamps) {
    eng::GameObject* view = box("list", {0, 0, 0}, {300, 400});
    eng::GameObject* content = box("content", {0, 0, 0}, {300, 1000}, view);
    auto* scroll = view->add<eng::ScrollRect>();
    scroll->setContent(content);
    // The range is content size minus view size: 300 - 300 = 0 across and 1000 - 400 = 600 down.
    EXPECT_EQ(scroll->scrollRange(), (eng::Vec2{0, 600}));
    EXPECT_EQ(scroll->normalizedPosition(), (eng::Vec2{0, 1})) << "starts at the top";
    scroll->setNormalizedPosition({0, 0.5});
    // Normalized y runs from 1 at the top to 0 at the bottom, while the content position grows
    // from 0 to 600. Halfway is therefore 300.
    EXPECT_EQ(scroll->contentPosition(), (eng::Vec2{0, 300}));
    scroll->setContentPosition({-50, 900});
    EXPECT_EQ(scroll->contentPosition(), (eng::Vec2{0, 600})) << "clamped; no horizontal scroll";
    EXPECT_EQ(scroll->normalizedPosition().y, 0);
    scroll->scrollToStart();
    EXPECT_EQ(scroll->normalizedPosition().y, 1);
}

// The content is placed by its centre, so the start means its top edge at the viewport's:
// a long list shows its first rows, not its middle, and scrolled to the end its last.
TEST_F(Ui, ScrollRectShowsTheContentFromItsTopEdge) {
    eng::GameObject* view = box("list", {0, 0, 0}, {300, 400});
    auto* scroll = view->add<eng::ScrollRect>();
    // One content is taller than the view and one is shorter, since a short one has no range to
    // scroll.
    for (double height : {1000.0, 200.0}) {
        eng::GameObject* content = box("content", {0, 0, 0}, {300, height}, view);
        scroll->setContent(content);
        // The position is that of the centre, so half the height is added to get the top edge. The
        // view is 400 high around its own centre, which puts its top edge at 200.
        const auto top = [&] { return content->transform().localPosition().y + height / 2; };
        EXPECT_DOUBLE_EQ(top(), 200) << height;
        scroll->setNormalizedPosition({0, 0});
        // The tall content moves up until its bottom edge meets the view's at -200. The short one
        // stays at the top, with its bottom edge at 200 - 200 = 0.
        EXPECT_DOUBLE_EQ(content->transform().localPosition().y - height / 2,
                         height > 400 ? -200 : 200 - height)
            << "the end shows the bottom edge";
        scroll->scrollToStart();
        EXPECT_DOUBLE_EQ(top(), 200) << height;
    }
}

TEST_F(Ui, InputFieldLimitsCharactersAndTellsListeners) {
    auto* field = rt().createObject("name")->add<eng::InputField>();
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    field->addValueChangedListener([&](const std::string& t) { changes.push_back(t); });
    field->addEndEditListener([&](const std::string& t) { ends.push_back(t); });
    // The limit counts characters: "Zoë" takes three of the four places although it is four bytes
    // long, so the "a" still fits and the "b" is dropped.
    field->setCharacterLimit(4);
    field->type("Zoë");
    field->type("ab");   // one character fits
    field->backspace();  // the ë is two bytes, one character
    field->backspace();
    field->setText("Zo");  // unchanged: no event
    field->endEdit();
    EXPECT_THAT(changes, ElementsAre("Zoë", "Zoëa", "Zoë", "Zo"));
    EXPECT_THAT(ends, ElementsAre("Zo"));

    field->setInteractable(false);
    // Typing is ignored while the field is not interactable.
    field->type("x");
    EXPECT_EQ(field->text(), "Zo");
    field->setInteractable(true);
    // The limit also applies to text set from code, which is cut to the first four characters.
    field->setText("abcdefgh");
    EXPECT_EQ(field->text(), "abcd");
}

TEST_F(Ui, GraphicsHoldTheirData) {
    eng::GameObject* o = rt().createObject("chip");
    auto* image = o->add<eng::Image>();
    image->setPicture("Resources/4/2/1");
    // Fill amounts above 1 are clamped to 1.
    image->setFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    auto* text = rt().createObject("label")->add<eng::Text>();
    text->setText("1.500");
    text->setColor(eng::Color::bytes(74, 24, 0));
    EXPECT_FALSE(text->raycastTarget()) << "labels do not catch the pointer";
    auto* outline = text->gameObject()->add<eng::Outline>();
    outline->setEffectColor(eng::Color::white());
    EXPECT_EQ(outline->effectColor(), eng::Color::white());
    // Searching by the base type finds the derived image, which was created before the label.
    EXPECT_EQ(rt().findObjectOfType<eng::Graphic>(), image);
}

}  // namespace
