/*
 * Exercises the object tree through a headless runner: activity inherited from ancestors,
 * transforms composed down the parent chain, lookup by name, path and type, handles, sibling order
 * and the copying of subtrees. Tests mostly build a small tree and check it at once, because
 * activation and placement take effect immediately. Those that destroy something step the runner
 * first, since removal completes only with a frame. The bit-exact rotation test works on
 * quaternions alone and needs no runtime.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/HeadlessRunner.h"

namespace {

using eng::Vec3;

class Marker : public eng::Behaviour {};
// Derives from Marker so that lookups and handles can be tested through a base type.
class Special : public Marker {};

// Compares with a small tolerance, since turns go through sines and cosines and rarely land on
// exact values.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

class Objects : public testing::Test {
protected:
    eng::Runtime& rt() { return runner.runtime(); }
    // Owns the runtime, so each test starts with an empty tree and the objects it creates need no
    // explicit cleanup.
    eng::HeadlessRunner runner;
};

TEST_F(Objects, ActiveInHierarchyFollowsEveryAncestor) {
    eng::GameObject* a = rt().createObject("a");
    eng::GameObject* b = rt().createObject("b", a);
    eng::GameObject* c = rt().createObject("c", b);
    b->setActive(false);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
    c->setParent(a);
    EXPECT_TRUE(c->activeInHierarchy()) << "moving out of the inactive branch activates";
    // The move under b happens while a is off, so c is inactive before and after it. Turning a on
    // again must not wake c, because b is still off by its own flag.
    a->setActive(false);
    c->setParent(b);
    a->setActive(true);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(c->parent(), b);
    c->setParent(nullptr);
    // Roots are now a and the detached c; b still hangs under a.
    EXPECT_EQ(rt().rootCount(), 2u);
}

TEST_F(Objects, ParentCannotBeMovedUnderItsOwnDescendant) {
    eng::GameObject* a = rt().createObject("a");
    eng::GameObject* b = rt().createObject("b", a);
    a->setParent(b);
    // The refused move must leave both links as they were, since accepting it would make a cycle
    // that no root reaches.
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

TEST_F(Objects, WorldTransformComposesPositionRotationAndScale) {
    eng::GameObject* board = rt().createObject("board");
    board->transform().setLocalPosition({10, 20, 0});
    board->transform().setLocalEulerAngles({0, 0, 90});
    board->transform().setLocalScale({2, 2, 1});
    eng::GameObject* cell = rt().createObject("cell", board);
    cell->transform().setLocalPosition({1, 0, 0});
    // Scaled to 2, turned a quarter anticlockwise, then moved.
    expectNear(cell->transform().position(), {10, 22, 0});
    expectNear(cell->transform().lossyScale(), {2, 2, 1});
    expectNear(cell->transform().up(), {-1, 0, 0});

    // Setting a world position solves for the local one by undoing the parent's steps in reverse:
    // (12,20) less (10,20) is (2,0), turned back a quarter is (0,-2), and divided by the scale 2
    // is (0,-1).
    cell->transform().setPosition({12, 20, 0});
    expectNear(cell->transform().localPosition(), {0, -1, 0});
    expectNear(cell->transform().inverseTransformPoint(cell->transform().transformPoint({3, 4, 5})),
               {3, 4, 5});
}

TEST_F(Objects, ReparentingKeepsTheWorldPlacementUnlessAskedNotTo) {
    eng::GameObject* holder = rt().createObject("holder");
    holder->transform().setLocalPosition({100, 0, 0});
    holder->transform().setLocalScale({0.5, 0.5, 1});
    eng::GameObject* token = rt().createObject("token");
    token->transform().setLocalPosition({110, 5, 0});
    token->setParent(holder);
    expectNear(token->transform().position(), {110, 5, 0});
    // The offset from the holder is (10,5), and dividing by its scale 0.5 gives (20,10). The local
    // scale likewise has to become 2 for the world scale to stay 1.
    expectNear(token->transform().localPosition(), {20, 10, 0});
    expectNear(token->transform().lossyScale(), {1, 1, 1});

    eng::GameObject* other = rt().createObject("other");
    token->setParent(other, false);
    // With false the local values are carried over unchanged, so the world placement is whatever
    // the new parent makes of them.
    expectNear(token->transform().localPosition(), {20, 10, 0});
}

TEST_F(Objects, EulerAnglesRoundTripThroughRotations) {
    const Vec3 angles[] = {{0, 0, 30}, {20, 0, 0}, {0, -45, 0}, {10, 20, 30}, {-50, 0, 170}};
    for (const Vec3& a : angles) {
        const eng::Quat q = eng::Quat::euler(a);
        const eng::Quat back = eng::Quat::euler(q.toEuler());
        const Vec3 probe{0.3, -1.2, 2.5};
        // Compares what the two rotations do to a vector, not the angles, because different Euler
        // triples can describe the same turn.
        expectNear(back.rotate(probe), q.rotate(probe));
    }
    eng::GameObject* spinner = rt().createObject("s");
    spinner->transform().setUp({1, 0, 0});
    expectNear(spinner->transform().up(), {1, 0, 0});
}

// The unturned shortcut must give the very bits of the full product, signed zeros and
// values that are not finite included.
TEST(Quat, IdentityRotationGivesTheBitsOfTheFullProduct) {
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {
        0.0, -0.0, 1.5, -3.25, 1e-310, -1e300, inf, -inf, std::numeric_limits<double>::quiet_NaN()};
    const eng::Quat turns[] = {{},
                               {1, -0.0, 0, 0},
                               {1, 0, 0, -0.0},
                               eng::Quat::euler({0, 0, 0}),
                               eng::Quat::euler({-0.0, 0, -0.0})};
    // Equality on doubles would not do here: it takes 0.0 and -0.0 as equal and NaN as different
    // from itself.
    const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    for (const eng::Quat& q : turns) {
        for (double a : values) {
            for (double b : {0.0, -0.0, 2.0}) {
                const Vec3 v{a, b, -a};
                // The reference result: the vector as a quaternion with zero real part, multiplied
                // by the turn on the left and its inverse on the right.
                const eng::Quat full = q * eng::Quat{0, v.x, v.y, v.z} * q.inverse();
                const Vec3 got = q.rotate(v);
                EXPECT_EQ(bits(got.x), bits(full.x)) << a << ", " << b;
                EXPECT_EQ(bits(got.y), bits(full.y)) << a << ", " << b;
                EXPECT_EQ(bits(got.z), bits(full.z)) << a << ", " << b;
            }
        }
    }
}

TEST_F(Objects, WorldPlacementFollowsEveryChangeOfTurn) {
    eng::GameObject* board = rt().createObject("board");
    eng::GameObject* cell = rt().createObject("cell", board);
    cell->transform().setLocalPosition({10, 0, 0});
    // The position is read between the changes on purpose, so that a world value kept from an
    // earlier read and not refreshed would show up. Each setter used on the board has to reach the
    // child.
    expectNear(cell->transform().position(), {10, 0, 0});
    board->transform().setLocalEulerAngles({0, 0, 90});
    expectNear(cell->transform().position(), {0, 10, 0});
    board->transform().setLocalRotation(eng::Quat::euler({0, 0, 180}));
    expectNear(cell->transform().position(), {-10, 0, 0});
    board->transform().setRotation(eng::Quat{});
    expectNear(cell->transform().position(), {10, 0, 0});
    cell->transform().setEulerAngles({0, 0, -90});
    expectNear(cell->transform().up(), {1, 0, 0});
}

TEST_F(Objects, FindByNameAndPathSeesOnlyActiveObjects) {
    eng::GameObject* canvas = rt().createObject("Canvas");
    eng::GameObject* popup = rt().createObject("Popup", canvas);
    eng::GameObject* ok = rt().createObject("Ok", popup);
    EXPECT_EQ(rt().find("Ok"), ok);
    EXPECT_EQ(rt().find("Canvas/Popup/Ok"), ok);
    EXPECT_EQ(rt().find("Popup/Ok"), nullptr) << "a path starts at a root";
    EXPECT_EQ(canvas->findChild("Popup/Ok"), ok);
    popup->setActive(false);
    EXPECT_EQ(rt().find("Ok"), nullptr);
    EXPECT_EQ(rt().find("Canvas/Popup/Ok"), nullptr);
    EXPECT_EQ(canvas->findChild("Popup/Ok"), ok) << "child lookup includes inactive ones";
}

TEST_F(Objects, FindByTypeWalksTheTreeAndHonoursInactive) {
    eng::GameObject* screen = rt().createObject("screen");
    eng::GameObject* hidden = rt().createObject("hidden", screen);
    auto* special = hidden->add<Special>();
    hidden->setActive(false);
    EXPECT_EQ(rt().findObjectOfType<Marker>(), nullptr);
    // Passing true includes inactive objects, and a search for the base type also finds the
    // derived component.
    EXPECT_EQ(rt().findObjectOfType<Marker>(true), special);
    auto* plain = rt().createObject("later")->add<Marker>();
    EXPECT_EQ(rt().findObjectOfType<Marker>(), plain);
    EXPECT_EQ(rt().findObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(screen->getInChildren<Special>(true), special);
    EXPECT_EQ(screen->getInChildren<Special>(), nullptr);
    // The upward search begins at the object itself, and here finds the component although that
    // object is inactive.
    EXPECT_EQ(hidden->getInParent<Special>(), special);
    EXPECT_EQ(eng::findObjectOfType<Special>(), nullptr);
}

TEST_F(Objects, HandlesReadEmptyOnceTheTargetIsGone) {
    eng::GameObject* parent = rt().createObject("parent");
    eng::GameObject* child = rt().createObject("child", parent);
    auto* marker = child->add<Marker>();
    eng::Handle<eng::GameObject> toChild(child);
    eng::Handle<Marker> toMarker(marker);
    // A handle to a derived type converts to one of its base and follows the same target.
    eng::Handle<eng::Behaviour> widened = toMarker;
    eng::Handle<Marker> copy = toMarker;
    eng::Handle<Marker> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(widened.get(), marker);

    parent->destroy();
    // Destruction is carried out at the end of the frame. The child goes with its parent, and so
    // every handle to it or to its component reads empty, copies included.
    runner.step();
    EXPECT_FALSE(toChild);
    EXPECT_FALSE(toMarker);
    EXPECT_FALSE(widened);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_TRUE(copy == nullptr);
}

TEST_F(Objects, LiveWalksTheTargetsLeftInOrder) {
    eng::GameObject* a = rt().createObject("a");
    eng::GameObject* b = rt().createObject("b");
    eng::GameObject* c = rt().createObject("c");
    // Holds both kinds of gap: an entry that was null from the start and one whose target is
    // destroyed below. The walk has to skip both and keep the order of the rest.
    const std::vector<eng::Handle<eng::GameObject>> list{a, nullptr, b, c};
    b->destroy();
    runner.step();
    std::vector<eng::GameObject*> walked;
    for (eng::GameObject* object : eng::live(list)) walked.push_back(object);
    EXPECT_THAT(walked, testing::ElementsAre(a, c));
}

TEST_F(Objects, SiblingOrderCanBeChanged) {
    eng::GameObject* list = rt().createObject("list");
    eng::GameObject* a = rt().createObject("a", list);
    eng::GameObject* b = rt().createObject("b", list);
    eng::GameObject* c = rt().createObject("c", list);
    a->setAsLastSibling();
    EXPECT_EQ(list->child(0), b);
    EXPECT_EQ(list->child(2), a);
    // The order was b, c, a after the first move. Putting a at index 0 shifts the others up by
    // one, giving a, b, c.
    a->setSiblingIndex(0);
    EXPECT_EQ(list->child(0), a);
    EXPECT_EQ(c->siblingIndex(), 2u);
}

}  // namespace

namespace {

// Records what awake could see, to prove that a copy has its fields and children in place before
// its first hook runs.
class Piece : public eng::Behaviour {
public:
    int value = 0;
    // Stays -1 until awake runs, which tells an object that never woke from one that woke with
    // value 0.
    int awakeSaw = -1;
    std::size_t childrenAtAwake = 0;
    void awake() override {
        awakeSaw = value;
        childrenAtAwake = gameObject()->childCount();
    }
};

// The unique_ptr member makes this type impossible to copy, which is what the last check of the
// next test relies on.
class Unique : public eng::Behaviour {
    std::unique_ptr<int> owned_;
};

TEST_F(Objects, InstantiateCopiesTheSubtreeWithItsFieldsAndAFreshLifecycle) {
    eng::GameObject* templ = rt().createObject("Chess");
    // Switched off before Piece is added; on an active object the component would wake at once,
    // and the template must stay asleep.
    templ->setActive(false);
    templ->transform().setLocalScale({2, 2, 1});
    auto* piece = templ->add<Piece>();
    piece->value = 5;
    eng::GameObject* ui = rt().createObject("UI", templ);
    ui->setActive(false);
    ui->add<Marker>();

    eng::GameObject* house = rt().createObject("House");
    house->transform().setLocalPosition({100, 0, 0});
    // The position given is a world one: 110 under a house at 100 becomes the local 10 checked
    // below.
    eng::GameObject* copy = rt().instantiate(*templ, {110, 0, 0}, house);
    EXPECT_EQ(copy->parent(), house);
    EXPECT_FALSE(copy->activeSelf()) << "an inactive template gives inactive copies";
    copy->setActive(true);
    auto* copied = copy->get<Piece>();
    ASSERT_NE(copied, piece);
    EXPECT_EQ(copied->awakeSaw, 5);
    EXPECT_EQ(copied->childrenAtAwake, 1u);
    EXPECT_EQ(piece->awakeSaw, -1) << "the template itself never woke";
    EXPECT_EQ(copy->transform().localPosition(), (Vec3{10, 0, 0}));
    EXPECT_EQ(copy->transform().localScale(), (Vec3{2, 2, 1}));
    ASSERT_NE(copy->findChild("UI"), nullptr);
    EXPECT_FALSE(copy->findChild("UI")->activeSelf());
    EXPECT_NE(copy->findChild("UI")->get<Marker>(), nullptr);

    // The house has one child at this point, the earlier copy. The new object is placed under the
    // house as well, but must not turn up inside itself.
    eng::GameObject* self = rt().instantiate(*house, house);
    EXPECT_EQ(self->childCount(), 1u) << "a copy under its original copies the original only";

    rt().createObject("odd")->add<Unique>();
    // A component that cannot be copied makes instantiation throw rather than give a copy that
    // lacks it.
    EXPECT_THROW(rt().instantiate(*rt().find("odd")), std::logic_error);
}

}  // namespace
