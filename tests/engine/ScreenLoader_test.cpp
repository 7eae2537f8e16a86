/*
 * Feeds screen descriptions in JSON to the loader and checks the objects it builds. The fixture
 * wraps a list of roots in a valid header, stores it as the asset "Test" and loads it from there.
 * The tests cover layout arithmetic, the carrying over of component settings, and the refusal of
 * damaged input with a message that says where the fault lies. The last one checks that drawing
 * order and button hits agree on which object is on top.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/DrawList.h"
#include "engine/HeadlessRunner.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Outline.h"
#include "engine/ScreenData.h"
#include "engine/ScreenLoader.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Expects the inside of a JSON list: objects separated by commas, without the brackets.
std::string screenOf(const std::string& roots) {
    return R"({"format": 1, "screen": "Test", "roots": [)" + roots + "]}";
}

class ScreenLoaderTest : public testing::Test {
protected:
    eng::Runtime& rt() { return runner.runtime(); }
    std::vector<eng::GameObject*> load(const std::string& roots) {
        // The name is the same each time, so a test can load several screens in turn, each in
        // place of the last.
        rt().assets().put(eng::AssetStore::Kind::Screen, "Test", screenOf(roots));
        return eng::ScreenLoader::load(rt(), "Test");
    }
    eng::HeadlessRunner runner;
};

// Holds layout members spliced as raw JSON into a child, with the centre and size expected
// relative to the parent's centre.
struct RectCase {
    const char* rect;
    eng::Vec2 centre;
    eng::Vec2 size;
};

// The centre is the anchor point plus pos plus (0.5 − pivot) × size. In the second case anchor [0,
// 1] is (-200, 100), pos makes it (-195, 95), and a top left pivot adds (20, -10), giving (-175,
// 85). With separate anchors, size is added to the span between them: 400 − 20 = 380 wide in the
// sixth case.
TEST_F(ScreenLoaderTest, AnchorsAndPivotsBecomeCentredPositionAndSize) {
    // Parent 400 x 200, centred on its origin.
    const RectCase cases[] = {
        {R"("pos": [10, 20], "size": [50, 30])", {10, 20}, {50, 30}},
        {R"("anchor": [0, 1], "pivot": [0, 1], "pos": [5, -5], "size": [40, 20])",
         {-175, 85},
         {40, 20}},
        {R"("anchor": [1, 0], "pivot": [1, 0], "size": [40, 20])", {180, -90}, {40, 20}},
        {R"("anchor": [0.5, 1], "pivot": [0.5, 0], "pos": [0, 8], "size": [10, 10])",
         {0, 113},
         {10, 10}},
        {R"("anchorMin": [0, 0], "anchorMax": [1, 1])", {0, 0}, {400, 200}},
        {R"("anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [-20, 30])",
         {0, -85},
         {380, 30}},
        {R"("anchorMin": [0, 0.5], "anchorMax": [0.5, 1], "pos": [10, 0])", {-90, 50}, {200, 100}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.rect);
        // The parent sits at x = 1000 to show that the child's local position doesn't depend on
        // where the parent is.
        const auto roots =
            load(std::string(R"({"name": "P", "size": [400, 200], "pos": [1000, 0],)") +
                 R"("children": [{"name": "C", )" + c.rect + "}]}");
        ASSERT_EQ(roots.size(), 1u);
        const eng::Transform& t = roots[0]->findChild("C")->transform();
        EXPECT_NEAR(t.localPosition().x, c.centre.x, 1e-9);
        EXPECT_NEAR(t.localPosition().y, c.centre.y, 1e-9);
        EXPECT_NEAR(t.size().x, c.size.x, 1e-9);
        EXPECT_NEAR(t.size().y, c.size.y, 1e-9);
        roots[0]->destroy();
        runner.step();
    }
}

// A root takes the canvas as its parent. The bar spans the full width of 720 and hangs from the
// top edge at 640, so with a height of 100 its centre lies at 640 − 50 = 590.
TEST_F(ScreenLoaderTest, RootsAreLaidOutInTheCanvas) {
    const auto roots = load(
        R"({"name": "Bar", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 100]})");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->transform().localPosition(), (eng::Vec3{0, 590, 0}));
    EXPECT_EQ(roots[0]->transform().size(), (eng::Vec2{720, 100}));
}

// One screen sets members away from their usual values, so a setting that is dropped on the way
// shows up.
TEST_F(ScreenLoaderTest, ComponentsFlagsAndPlacementComeThrough) {
    const auto roots = load(R"({
        "name": "Popup", "active": false, "rotation": 90, "scale": [2, 3], "animator": {"bools": {"Open": true}, "integers": {"Rock": 2}},
        "children": [
          {"name": "Ring", "order": -4, "image": {"picture": "ui/ring", "color": "#ff000080", "fill": 0.25, "fillMethod": "radial", "preserveAspect": true, "raycast": false}},
          {"name": "Label", "text": {"text": "Spin", "key": "KEY_SPIN", "fontSize": 30, "align": "left", "color": [0, 0.5, 1]}, "outline": {"color": "#000000", "distance": [2, -2]}},
          {"name": "Ok", "button": {"interactable": false}},
          {"name": "Name", "input": {"text": "abcdef", "limit": 3}},
          {"name": "List", "scroll": {"content": "View/Content", "horizontal": true, "vertical": false},
           "children": [{"name": "View", "children": [{"name": "Content", "size": [100, 900]}]}]}
        ]})");
    ASSERT_EQ(roots.size(), 1u);
    eng::GameObject* popup = roots[0];
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(popup->transform().localEulerAngles().z, 90);
    // The data gives two scale factors; z stays 1.
    EXPECT_EQ(popup->transform().localScale(), (eng::Vec3{2, 3, 1}));
    EXPECT_TRUE(popup->get<eng::Animator>()->getBool("Open"));
    EXPECT_EQ(popup->get<eng::Animator>()->getInteger("Rock"), 2);

    const auto* ring = popup->findChild("Ring")->get<eng::Image>();
    EXPECT_EQ(ring->picture(), "ui/ring");
    // Eight hex digits carry alpha last: 80 is 128.
    EXPECT_EQ(ring->color(), eng::Color::bytes(255, 0, 0, 128));
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.25f);
    EXPECT_EQ(ring->fillMethod(), eng::Image::FillMethod::Radial);
    EXPECT_TRUE(ring->preserveAspect());
    EXPECT_FALSE(ring->raycastTarget());
    EXPECT_EQ(popup->findChild("Ring")->drawOrder(), -4);
    // A missing order stays without a value, which is not the same as an order of 0.
    EXPECT_FALSE(popup->findChild("Label")->drawOrder().has_value());

    const auto* label = popup->findChild("Label")->get<eng::Text>();
    EXPECT_EQ(label->text(), "Spin");
    EXPECT_EQ(label->key(), "KEY_SPIN");
    EXPECT_EQ(label->fontSize(), 30);
    EXPECT_EQ(label->align(), eng::Text::Align::Left);
    // Three components are enough; alpha then becomes 1.
    EXPECT_EQ(label->color(), (eng::Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(popup->findChild("Label")->get<eng::Outline>()->effectDistance(), (eng::Vec2{2, -2}));

    EXPECT_FALSE(popup->findChild("Ok")->get<eng::Button>()->interactable());
    // The limit of 3 also applies to the text given in the data, so "abcdef" is cut.
    EXPECT_EQ(popup->findChild("Name")->get<eng::InputField>()->text(), "abc");
    const auto* scroll = popup->findChild("List")->get<eng::ScrollRect>();
    // The content path starts at the List object itself and names a descendant, so it can be
    // resolved only once the children exist.
    EXPECT_EQ(scroll->content(), popup->findChild("List/View/Content"));
    EXPECT_TRUE(scroll->horizontal());
    EXPECT_FALSE(scroll->vertical());
}

// Pairs each damaged text with a fragment of the message it must cause. Faults inside an object
// are reported with its path, such as "Test/A". In the "nmae" case the parent is valid and the
// fault lies in its child, yet no root may be left behind.
TEST_F(ScreenLoaderTest, DamagedScreensMakeNothingAndSayWhere) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {R"({"format": 2, "screen": "Test", "roots": []})", "format is not 1"},
        {R"({"format": 1, "screen": "Test", "roots": {}})", "roots is not a list"},
        {R"({"format": 1, "screen": "Test", "roots": [{"name": "A", "children": [{"nmae": "B"}]}]})",
         "Test/A: unknown member \"nmae\""},
        {R"({"format": 1, "screen": "Test", "roots": [{"name": ""}]})", "name must be"},
        {R"({"format": 1, "screen": "Test", "roots": [{"name": "A", "image": {"fill": 2}}]})",
         "Test/A: image.fill is outside 0..1"},
        {R"({"format": 1, "screen": "Test", "roots": [{"name": "A", "image": {"color": "#12345"}}]})",
         "image.color"},
        {R"({"format": 1, "screen": "Test", "roots": [{"name": "A", "text": {"align": "middle"}}]})",
         "text.align"},
        {R"({"format": 1, "screen": "Test", "roots": [{"name": "A", "pos": [1]}]})",
         "pos is not a pair"},
        {R"({"format": 1, "screen": "Test", "roots": [{"name": "A", "anchor": [0, 0], "anchorMin": [0, 0]}]})",
         "exclude each other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rt().assets().put(eng::AssetStore::Kind::Screen, "Test", c.text);
        // A new capture for each case, so a message from an earlier one can't satisfy the check.
        LogCapture log;
        EXPECT_TRUE(eng::ScreenLoader::load(rt(), "Test").empty());
        EXPECT_EQ(rt().rootCount(), 0u);
        EXPECT_THAT(log.text(), HasSubstr(c.why));
    }
    // A missing asset is reported in the log too, and gives an empty list, not an exception.
    LogCapture log;
    EXPECT_TRUE(eng::ScreenLoader::load(rt(), "Nowhere").empty());
    EXPECT_THAT(log.text(), HasSubstr("\"Nowhere\" is not among the loaded assets"));
}

TEST_F(ScreenLoaderTest, DrawOrderReordersSiblingsOnlyAndPicksTheTopButton) {
    const auto roots = load(R"(
        {"name": "Board", "size": [100, 100], "children": [
          {"name": "Token", "order": 5, "size": [100, 100], "button": {}, "children": [{"name": "Mark"}]},
          {"name": "CellA", "size": [100, 100], "button": {}},
          {"name": "CellB", "order": -1},
          {"name": "CellC"}]},
        {"name": "Hud"})");
    ASSERT_EQ(roots.size(), 2u);
    std::vector<std::string> names;
    for (const eng::GameObject* o : eng::drawList(rt())) names.push_back(o->name());
    // Siblings are sorted by order, a missing one ranking as 0 and ties keeping their place in the
    // data: CellB (-1), CellA, CellC, Token (5). Children follow their parent directly, so Mark
    // comes after Token, and Hud after the whole of Board, since an order doesn't reach beyond its
    // siblings.
    EXPECT_THAT(names, ElementsAre("Board", "CellB", "CellA", "CellC", "Token", "Mark", "Hud"));
    // CellA comes later among siblings but is drawn under the token.
    EXPECT_EQ(eng::Button::topmostAt(rt(), {0, 0}),
              roots[0]->findChild("Token")->get<eng::Button>());
}

}  // namespace
