/*
 * Builds the layout for each offered pair of rule set and seat count and checks cell types,
 * safety, colours and geometry against the gameplay constants. The parameterised tests run once
 * per entry of kOffered, and the plain tests cover the Aeroplane colours and the refused
 * combinations. Tests that read the constants open a RuleScope first, because those tables depend
 * on a process-wide current rule. The purely geometric tests hand the rule to Build alone. Shapes
 * pass through corners and overlap for collisions, while distance serves the turning and walking
 * checks.
 */
#include "board/LDBoardLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"

namespace {

using namespace TARN::LUDO;

struct Board {
    LDRuleEnum rule;
    int seats;
};

// Ludo comes with two to six seats and the other two rule sets with four. The constant tables are
// indexed by seats - 2, so these entries reach rows 0 to 4.
const std::vector<Board> kOffered = {
    {LDRuleEnum::INDIA, 2},   {LDRuleEnum::INDIA, 3}, {LDRuleEnum::INDIA, 4},
    {LDRuleEnum::INDIA, 5},   {LDRuleEnum::INDIA, 6}, {LDRuleEnum::CHINA, 4},
    {LDRuleEnum::GERMANY, 4},
};

// Supplies the suffix of each generated test name. It uses letters and digits only and has to
// differ per entry, so the seat count is appended, as in "Ludo2" and "Ludo3".
std::string name(const Board& board) {
    return std::string(board.rule == LDRuleEnum::INDIA   ? "Ludo"
                       : board.rule == LDRuleEnum::CHINA ? "Aeroplane"
                                                         : "DontGetAngry") +
           std::to_string(board.seats);
}

// Reads the constants under the board's rule, restoring the previous rule afterwards.
struct RuleScope {
    // The old rule is read in the initialiser, before the body overwrites it. The destructor puts
    // it back even when an ASSERT leaves the test early, so no later test inherits this rule.
    explicit RuleScope(LDRuleEnum rule) : saved(LDBetteryManager::getCurrentRule()) {
        LDBetteryManager::setCurrentRule(rule);
    }
    ~RuleScope() { LDBetteryManager::setCurrentRule(saved); }
    LDRuleEnum saved;
};

// A square, possibly turned, as its four corners.
std::vector<std::pair<double, double>> corners(eng::Vec3 centre, double width, double height,
                                               double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    const double c = std::cos(a), s = std::sin(a);
    std::vector<std::pair<double, double>> out;
    // The corners go round the perimeter, so neighbours in the list share an edge. overlap relies
    // on this order when it pairs corner i with corner i + 1. A unit square at the origin,
    // unturned, gives (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5).
    for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        double x = dx * width / 2, y = dy * height / 2;
        out.emplace_back(centre.x + x * c - y * s, centre.y + x * s + y * c);
    }
    return out;
}

// Separating-axis test of two convex quadrilaterals; touching edges do not count.
bool overlap(const std::vector<std::pair<double, double>>& p,
             const std::vector<std::pair<double, double>>& q) {
    // Edges of both shapes must supply axes, since a gap may show only along an edge direction of
    // the second one.
    for (const auto* shape : {&p, &q}) {
        for (std::size_t i = 0; i < 4; ++i) {
            auto [x1, y1] = (*shape)[i];
            auto [x2, y2] = (*shape)[(i + 1) % 4];
            // This normal keeps the length of its edge, so the projections and the 1e-4 slack
            // below are scaled by that length.
            const double nx = y1 - y2, ny = x2 - x1;
            double pMin = 1e9, pMax = -1e9, qMin = 1e9, qMax = -1e9;
            for (auto [x, y] : p) {
                pMin = std::min(pMin, x * nx + y * ny);
                pMax = std::max(pMax, x * nx + y * ny);
            }
            for (auto [x, y] : q) {
                qMin = std::min(qMin, x * nx + y * ny);
                qMax = std::max(qMax, x * nx + y * ny);
            }
            // One axis with a gap proves the shapes apart. Unit squares centred at x = 0 and x = 1
            // project on the axis (-1, 0) to -0.5..0.5 and -1.5..-0.5; they meet at -0.5, and the
            // slack makes that count as apart.
            if (pMax <= qMin + 1e-4 || qMax <= pMin + 1e-4) return false;
        }
    }
    return true;
}

// Measures in the board plane; z is ignored.
double distance(eng::Vec3 a, eng::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class LayoutTest : public ::testing::TestWithParam<Board> {};

TEST_P(LayoutTest, ListsMatchTheConstants) {
    const Board board = GetParam();
    RuleScope rule(board.rule);
    const LDBoardLayout layout = LDBoardLayout::Build(board.rule, board.seats);
    const int table = board.seats - 2;
    const int max = LDConfig::GAMEPLAY::KEY_INDEX_MAX()[table];
    const std::vector<int> starts = LDConfig::GAMEPLAY::KEY_INDEX_START()[table];
    const bool takeOff = board.rule == LDRuleEnum::CHINA;
    // Aeroplane appends four take-off cells behind the loop. The sizes are asserted rather than
    // expected because the loop below indexes these lists by seat.
    ASSERT_EQ(layout.Track.size(), static_cast<std::size_t>(max + (takeOff ? 4 : 0)));
    ASSERT_EQ(layout.Lanes.size(), static_cast<std::size_t>(board.seats));
    ASSERT_EQ(layout.Houses.size(), static_cast<std::size_t>(board.seats));
    const std::size_t laneLength = board.rule == LDRuleEnum::GERMANY ? 4 : 6;
    for (int seat = 0; seat < board.seats; ++seat) {
        EXPECT_EQ(layout.Lanes[seat].size(), laneLength);
        EXPECT_EQ(layout.Houses[seat].size(), 4u);
        // The bound is the whole track, take-off cells included, and not just the loop length.
        ASSERT_LT(starts[seat], static_cast<int>(layout.Track.size()));
        const LDCellLayout& start = layout.Track[starts[seat]];
        EXPECT_EQ(start.IndexType, LDIndexType::BEGIN) << seat;
        // Seat numbers and LDTurnEnum values coincide, which is why a seat can be cast directly.
        EXPECT_EQ(start.ColorEnum, static_cast<LDTurnEnum>(seat));
        for (const LDCellLayout& cell : layout.Lanes[seat])
            EXPECT_EQ(cell.ColorEnum, static_cast<LDTurnEnum>(seat));
    }
}

TEST_P(LayoutTest, SafetyFollowsTheRuleSet) {
    const Board board = GetParam();
    RuleScope rule(board.rule);
    const LDBoardLayout layout = LDBoardLayout::Build(board.rule, board.seats);
    const std::vector<int> starts = LDConfig::GAMEPLAY::KEY_INDEX_START()[board.seats - 2];
    int safeTrack = 0;
    for (const LDCellLayout& cell : layout.Track) safeTrack += cell.isSafe;
    switch (board.rule) {
        case LDRuleEnum::INDIA:
            // Each start cell and one star per seat; every lane's finishing cell.
            EXPECT_EQ(safeTrack, 2 * board.seats);
            for (int seat = 0; seat < board.seats; ++seat) {
                EXPECT_TRUE(layout.Track[starts[seat]].isSafe);
                // Every seat owns 13 loop cells and its star is at offset 9, so four seats have
                // stars at 9, 22, 35 and 48.
                const LDCellLayout& star = layout.Track[13 * seat + 9];
                EXPECT_TRUE(star.isSafe && star.IndexType == LDIndexType::STAR);
                const auto& lane = layout.Lanes[seat];
                // Stops before the last cell, which is the lane's one safe cell and is checked on
                // its own below.
                for (std::size_t i = 0; i + 1 < lane.size(); ++i) EXPECT_FALSE(lane[i].isSafe);
                EXPECT_TRUE(lane.back().isSafe);
                // A Ludo lane never sets isEnd, not even on its safe finishing cell; in Aeroplane
                // lanes the last cell does carry it.
                for (const LDCellLayout& cell : lane) EXPECT_FALSE(cell.isEnd);
            }
            break;
        case LDRuleEnum::CHINA:
            EXPECT_EQ(safeTrack, static_cast<int>(layout.Track.size()));
            for (const auto& lane : layout.Lanes) {
                for (std::size_t i = 0; i < lane.size(); ++i) {
                    EXPECT_TRUE(lane[i].isSafe);
                    EXPECT_EQ(lane[i].isEnd, i + 1 == lane.size());
                }
            }
            break;
        case LDRuleEnum::GERMANY:
            EXPECT_EQ(safeTrack, 0);
            for (const auto& lane : layout.Lanes)
                for (const LDCellLayout& cell : lane) EXPECT_FALSE(cell.isSafe);
            break;
    }
}

TEST(LDBoardLayout, AeroplaneColoursRepeatEveryFourCellsAndFlightsLandOnTheOwnColour) {
    RuleScope rule(LDRuleEnum::CHINA);
    const LDBoardLayout layout = LDBoardLayout::Build(LDRuleEnum::CHINA, 4);
    const int max = LDConfig::GAMEPLAY::KEY_INDEX_MAX()[2];
    const std::vector<int> fly = LDConfig::GAMEPLAY::KEY_INDEX_FLY();
    const std::vector<int> startRun = LDConfig::GAMEPLAY::KEY_INDEX_START_RUN();
    // The modulo carries both comparisons across the seam, so the last loop cell is compared with
    // cells 3 and 0.
    for (int index = 0; index < max; ++index) {
        EXPECT_EQ(layout.Track[index].ColorEnum, layout.Track[(index + 4) % max].ColorEnum);
        EXPECT_NE(layout.Track[index].ColorEnum, layout.Track[(index + 1) % max].ColorEnum);
    }
    for (int seat = 0; seat < 4; ++seat) {
        const auto own = static_cast<LDTurnEnum>(seat);
        EXPECT_EQ(layout.Track[fly[seat]].ColorEnum, own);
        // A flight covers 12 cells, a multiple of the four-cell colour cycle, so take-off and
        // landing share a colour.
        EXPECT_EQ(layout.Track[(fly[seat] + 12) % max].ColorEnum, own);
        EXPECT_EQ(layout.Track[52 + seat].ColorEnum, own);
        // The flight stays on the loop: it starts and lands before the seat's lane.
        const int flyWalk = (fly[seat] - startRun[seat] + max) % max;
        EXPECT_LT(flyWalk + 12, max - 1) << seat;
        // The token turns into its lane from an own-coloured cell.
        EXPECT_EQ(layout.Track[(startRun[seat] + max - 2) % max].ColorEnum, own);
    }
}

TEST_P(LayoutTest, NoTwoCellsOrSlotsOverlap) {
    const Board board = GetParam();
    const LDBoardLayout layout = LDBoardLayout::Build(board.rule, board.seats);
    // Shapes are collected as track, lanes, then house slots, so a number in a failure message
    // below Track.size() is a track cell.
    std::vector<std::vector<std::pair<double, double>>> shapes;
    for (const LDCellLayout& cell : layout.Track)
        shapes.push_back(corners(cell.Position, cell.Width, cell.Height, cell.Rotation));
    for (const auto& lane : layout.Lanes)
        for (const LDCellLayout& cell : lane)
            shapes.push_back(corners(cell.Position, cell.Width, cell.Height, cell.Rotation));
    for (const auto& house : layout.Houses)
        for (const LDHouseSlotLayout& slot : house)
            shapes.push_back(corners(slot.Position, slot.Size, slot.Size, 0));
    for (std::size_t a = 0; a < shapes.size(); ++a)
        for (std::size_t b = a + 1; b < shapes.size(); ++b)
            EXPECT_FALSE(overlap(shapes[a], shapes[b])) << "shapes " << a << " and " << b;
}

TEST_P(LayoutTest, TurningByOneSeatMapsTheBoardOntoItself) {
    const Board board = GetParam();
    const LDBoardLayout layout = LDBoardLayout::Build(board.rule, board.seats);
    const int perSeat = board.rule == LDRuleEnum::GERMANY ? 10 : 13;
    // Leaves out the Aeroplane take-off cells, which follow the loop and are not part of its
    // turning order.
    const int loop = perSeat * board.seats;
    // The angle is negative because seats follow each other clockwise with y pointing up. With
    // four seats it is -90 degrees and takes (0, 5) to (5, 0).
    const double a = -2 * std::numbers::pi / board.seats;
    auto turned = [&](eng::Vec3 p) {
        return eng::Vec3{static_cast<float>(p.x * std::cos(a) - p.y * std::sin(a)),
                         static_cast<float>(p.x * std::sin(a) + p.y * std::cos(a)), 0};
    };
    for (int index = 0; index < loop; ++index)
        EXPECT_LT(distance(turned(layout.Track[index].Position),
                           layout.Track[(index + perSeat) % loop].Position),
                  1e-3)
            << index;
    // Order counts as well as place: lane cell i and slot i must land on cell i and slot i of the
    // next seat, with the last seat wrapping to seat 0.
    for (int seat = 0; seat < board.seats; ++seat) {
        const int next = (seat + 1) % board.seats;
        for (std::size_t i = 0; i < layout.Lanes[seat].size(); ++i)
            EXPECT_LT(
                distance(turned(layout.Lanes[seat][i].Position), layout.Lanes[next][i].Position),
                1e-3);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_LT(
                distance(turned(layout.Houses[seat][i].Position), layout.Houses[next][i].Position),
                1e-3);
    }
}

TEST_P(LayoutTest, WalkingOrderStepsOneCellAlongEachSide) {
    const Board board = GetParam();
    const LDBoardLayout layout = LDBoardLayout::Build(board.rule, board.seats);
    const int perSeat = board.rule == LDRuleEnum::GERMANY ? 10 : 13;
    const int loop = perSeat * board.seats;
    int unitSteps = 0;
    for (int index = 0; index < loop; ++index) {
        const double step =
            distance(layout.Track[index].Position, layout.Track[(index + 1) % loop].Position);
        if (std::abs(step - 1) < 1e-3) ++unitSteps;
        // The widest gap is where the two arms of the two-seat strip meet.
        EXPECT_LE(step, 4.001) << index;
        EXPECT_GE(step, 0.999) << index;
    }
    // Only the crossings from one arm to the next are longer than a cell.
    EXPECT_GE(unitSteps, loop - 2 * board.seats);
    // The step into the last cell is left unchecked. A six-cell lane has its first four steps
    // measured.
    for (const auto& lane : layout.Lanes)
        for (std::size_t i = 0; i + 2 < lane.size(); ++i)
            EXPECT_NEAR(distance(lane[i].Position, lane[i + 1].Position), 1, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Offered, LayoutTest, ::testing::ValuesIn(kOffered),
                         [](const auto& info) { return name(info.param); });

TEST(LDBoardLayout, CombinationsNotOfferedGiveAnEmptyLayout) {
    // These take a seat count that Aeroplane and DontGetAngry do not offer, and the counts just
    // outside Ludo's two to six.
    for (Board board : {Board{LDRuleEnum::CHINA, 2}, Board{LDRuleEnum::GERMANY, 6},
                        Board{LDRuleEnum::INDIA, 1}, Board{LDRuleEnum::INDIA, 7}}) {
        const LDBoardLayout layout = LDBoardLayout::Build(board.rule, board.seats);
        // A refused combination is recognised by zero seats and an empty track.
        EXPECT_EQ(layout.Seats, 0);
        EXPECT_TRUE(layout.Track.empty());
    }
}

}  // namespace
