/*
 * Feeds pointer, wheel and key events to a headless front end and checks which widget reacts.
 * Buttons made by the fixture append their names to clicks_, so one string shows which were
 * clicked, how often and in what order. Events take effect without a further frame, so the tests
 * check right after sending them. The last two tests send script text through ScriptRunner and
 * compare the exact failure message.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/Frontend.h"
#include "app/ScriptRunner.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Runtime.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"

namespace app {
namespace {

// A headless front end with buttons that count their clicks.
class Pointer : public ::testing::Test {
protected:
    Pointer() : frontend_(Frontend::Options{Frontend::Mode::Headless, 0, 0, {}}) {}

    // The Image is what lets a plain box stop presses: Cover below has no button and still blocks
    // the one under it.
    eng::GameObject* box(const char* name, eng::Vec2 at, eng::Vec2 size,
                         eng::GameObject* parent = nullptr) {
        eng::GameObject* o = frontend_.runtime().createObject(name, parent);
        o->transform().setLocalPosition({at.x, at.y, 0});
        o->transform().setSize(size);
        o->add<eng::Image>();
        return o;
    }
    eng::Button* button(const char* name, eng::Vec2 at, eng::GameObject* parent = nullptr) {
        auto* b = box(name, at, {100, 60}, parent)->add<eng::Button>();
        // The listener keeps the name pointer rather than a copy, so the name must outlive the
        // button; the tests pass string literals.
        b->addListener([this, name] { clicks_ += name; });
        return b;
    }
    // The frame comes first so that objects added or popups switched since the last press are
    // taken in before the pointer goes down.
    void press(eng::Vec2 down, eng::Vec2 up) {
        frontend_.frame();
        frontend_.input().pointerDown(down);
        frontend_.input().pointerMove(up);
        frontend_.input().pointerUp(up);
    }

    Frontend frontend_;
    std::string clicks_;
};

TEST_F(Pointer, PressAndReleaseOnTheTopmostButtonClicksIt) {
    button("A", {0, 0});
    button("B", {30, 0});  // drawn later, so on top where they overlap
    eng::Button* c = button("C", {0, 200});
    c->setInteractable(false);
    // A spans x from -50 to 50 and B from -20 to 80, so 20 lies on both and goes to B, while -45
    // lies on A alone. C is not interactable and adds nothing, which leaves "BA".
    press({20, 0}, {20, 0});
    press({-45, 0}, {-45, 0});
    press({0, 200}, {0, 200});
    EXPECT_EQ(clicks_, "BA");
    press({-45, 0}, {-45, 100});  // let go off the button: no click
    EXPECT_EQ(clicks_, "BA");
}

TEST_F(Pointer, AClosedPopupNeitherShowsNorTakesClicks) {
    button("Under", {0, 0});
    eng::GameObject* popup = box("Popup", {0, 0}, {400, 400});
    auto* anim = popup->add<eng::Animator>();
    anim->setBool(eng::Animator::kOpen, false);
    button("Ok", {0, 0}, popup);
    // The closed popup covers this point with both its picture and its Ok button, yet the press
    // has to reach Under.
    press({0, 0}, {0, 0});
    EXPECT_EQ(clicks_, "Under");
    anim->setBool(eng::Animator::kOpen, true);
    press({0, 0}, {0, 0});
    EXPECT_EQ(clicks_, "UnderOk");
    // The popup's own picture stops presses from reaching what lies under it.
    press({150, 150}, {150, 150});
    EXPECT_EQ(clicks_, "UnderOk");
}

TEST_F(Pointer, DragAndWheelScrollWithoutClicking) {
    eng::GameObject* view = box("View", {0, 0}, {300, 300});
    auto* scroll = view->add<eng::ScrollRect>();
    eng::GameObject* content = frontend_.runtime().createObject("Content", view);
    content->transform().setSize({300, 1000});
    scroll->setContent(content);
    button("Item", {0, 0}, content);
    // The drag starts on Item and moves 100 units, so it has to count as scrolling and not as a
    // click. Content of 1000 in a view of 300 leaves 700 to scroll, well beyond the drag.
    press({0, 0}, {0, 100});
    EXPECT_EQ(clicks_, "");
    EXPECT_NEAR(scroll->contentPosition().y, 100, 1e-9);
    frontend_.input().wheel({0, 0}, 1);
    EXPECT_NEAR(scroll->contentPosition().y, 100 - InputRouter::kWheelStep, 1e-9);
}

TEST_F(Pointer, KeysBackFocusRingAndTyping) {
    button("One", {0, 0});
    button("Two", {0, 200});
    eng::GameObject* fieldObject = box("Name", {0, -200}, {300, 60});
    auto* field = fieldObject->add<eng::InputField>();
    std::string ended;
    field->addEndEditListener([&](const std::string& t) { ended = t; });
    frontend_.frame();

    // Escape has to arrive in the runtime's input as Back, and it is checked before the next
    // frame.
    frontend_.input().keyDown({Key::Escape});
    EXPECT_TRUE(frontend_.runtime().input().keyDown(eng::Input::Key::Back));
    frontend_.frame();

    // The first Tab focuses One and the second Two. Further down, Tab with its last field set
    // steps back to One, so the two Enters give "TwoOne".
    frontend_.input().keyDown({Key::Tab});
    frontend_.input().keyDown({Key::Tab});
    EXPECT_EQ(frontend_.input().focused()->gameObject()->name(), "Two");
    frontend_.input().keyDown({Key::Enter});
    frontend_.input().keyDown({Key::Tab, 0, true});
    frontend_.input().keyDown({Key::Enter});
    EXPECT_EQ(clicks_, "TwoOne");

    // Pressing the field starts editing. "Ann" plus "a" less one Backspace is "Ann" again, and
    // Enter then ends the edit and calls the listener.
    press({0, -200}, {0, -200});
    frontend_.input().text("Ann");
    frontend_.input().text("a");
    frontend_.input().keyDown({Key::Backspace});
    frontend_.input().keyDown({Key::Enter});
    EXPECT_EQ(field->text(), "Ann");
    EXPECT_EQ(ended, "Ann");
    EXPECT_EQ(frontend_.input().editing(), nullptr);
}

TEST_F(Pointer, ScriptsClickWaitCheckAndNameTheFailingLine) {
    button("Go", {0, 0});
    eng::GameObject* label = frontend_.runtime().createObject("Label");
    auto* text = label->add<eng::Text>();
    // Go is the only button at this point, so the search by type finds it. The listener is added
    // beside the fixture's own.
    frontend_.runtime().findObjectOfType<eng::Button>()->addListener(
        [text] { text->setText("gone"); });
    ScriptRunner runner(frontend_, {});
    struct Case {
        const char* script;
        bool passes;
        const char* failure;
    };
    // Failures read as the name passed to run, the line counted from 1, then the reason. Blank
    // lines count, so the check after an empty line fails at s:2. The point 360 640 is a screen
    // position that must land on Go, which sits at the origin.
    const Case cases[] = {
        {"click Go\ncheck-text Label gone\nwait 0.5\ncheck-active Label yes\n", true, ""},
        {"# comment\nclick 360 640\nwait-text Label \"gone\" 1\n", true, ""},
        {"wait-text Label \"never\" 0.5\n", false,
         "s:1: timed out waiting for Label to read \"never\""},
        {"\ncheck-active Missing yes\n", false, "s:2: Missing does not exist"},
        {"click Label\n", false, "s:1: Label is not a pressable button"},
        {"repeat-until-active Label 1\nwait 0.1\n", false, "s:1: repeat-until-active without end"},
        {"jump\n", false, "s:1: unknown command jump"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since a "gone" left by an earlier click would satisfy the next
        // check without one.
        text->setText("");
        std::istringstream in(c.script);
        EXPECT_EQ(runner.run(in, "s"), c.passes) << c.script;
        EXPECT_EQ(runner.failure(), c.failure) << c.script;
    }
}

TEST_F(Pointer, ScriptsRefuseToClickWhatIsCovered) {
    button("Low", {0, 0});
    // Made after Low and therefore drawn over it. The script must report this and send no click.
    box("Cover", {0, 0}, {200, 200});
    ScriptRunner runner(frontend_, {});
    std::istringstream in("click Low\n");
    EXPECT_FALSE(runner.run(in, "s"));
    EXPECT_EQ(runner.failure(), "s:1: Low is covered by something drawn over it");
    EXPECT_EQ(clicks_, "");
}

}  // namespace
}  // namespace app
