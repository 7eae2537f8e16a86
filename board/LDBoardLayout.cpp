#include "board/LDBoardLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace TARN::LUDO {

namespace {

constexpr double kPi = std::numbers::pi;

struct Vec {
    double x = 0, y = 0;
};

// Arms stick out of a regular polygon around the centre, one per seat, clockwise from the
// left. Along an arm, s is the distance from the centre; across it, t runs from the inbound
// side (-1) over the lane (0) to the outbound side (+1), where the seat's tokens come out.
class Radial {
public:
    Radial(int seats, double armWidth) : seats_(seats) {
        apothem_ = seats == 2 ? armWidth / 2 : armWidth / 2 / std::tan(kPi / seats);
    }

    double apothem() const { return apothem_; }
    double angle(int arm) const { return kPi - 2 * kPi * (arm % seats_) / seats_; }
    Vec u(int arm) const { return {std::cos(angle(arm)), std::sin(angle(arm))}; }
    // u turned clockwise.
    Vec v(int arm) const {
        Vec a = u(arm);
        return {a.y, -a.x};
    }
    Vec at(int arm, double s, double t) const {
        Vec a = u(arm), b = v(arm);
        return {s * a.x + t * b.x, s * a.y + t * b.y};
    }
    // Centre of the cell k steps out from the polygon (k = 0 touches it).
    Vec cell(int arm, int k, double t) const { return at(arm, apothem_ + 0.5 + k, t); }
    double degrees(int arm) const { return angle(arm) * 180 / kPi; }

private:
    int seats_;
    double apothem_;
};

eng::Vec3 toVector(Vec p) {
    auto clean = [](double value) {
        // Round away floating noise so mirrored cells compare equal.
        double rounded = std::round(value * 1e4) / 1e4;
        return rounded == 0 ? 0.0 : rounded;
    };
    return {clean(p.x), clean(p.y), 0};
}

// Lower cells are drawn over higher ones; mirrored tokens face the centre from the right.
template <class T>
void finishPlacement(T& item, int layer) {
    item.SortingLayerRoot = 1000 - static_cast<int>(std::lround(item.Position.y * 20));
    item.SortingLayer = layer;
    item.NeedFlip = item.Position.x > 0.001;
}

LDCellLayout makeCell(Vec p, double degrees, float size = 1) {
    LDCellLayout cell;
    cell.Position = toVector(p);
    cell.Width = size;
    cell.Height = size;
    cell.Rotation = static_cast<float>(std::remainder(degrees, 360.0));
    finishPlacement(cell, 1);
    cell.isSortingOther = cell.NeedFlip;
    return cell;
}

// The four slots of a house around its centre, in the wedge between two arms.
std::vector<LDHouseSlotLayout> makeHouse(Vec centre, double facing, double radius) {
    std::vector<LDHouseSlotLayout> house;
    for (int k = 0; k < 4; ++k) {
        double a = facing + k * kPi / 2;
        LDHouseSlotLayout slot;
        slot.Position =
            toVector({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
        finishPlacement(slot, 2);
        house.push_back(slot);
    }
    return house;
}

// Ludo for any seat count and the four-seat Aeroplane board share the shape: arms of 3 x 6
// cells, 13 track cells per seat, a 5-cell lane in the middle of each arm and its finishing
// cell inside the centre polygon.
LDBoardLayout buildThirteenPerSeat(LDRuleEnum rule, int seats) {
    const bool aeroplane = rule == LDRuleEnum::CHINA;
    Radial radial(seats, 3);
    LDBoardLayout layout;
    layout.Rule = rule;
    layout.Seats = seats;

    for (int i = 0; i < seats; ++i) {
        const int next = (i + 1) % seats;
        for (int k = 5; k >= 0; --k)
            layout.Track.push_back(makeCell(radial.cell(i, k, +1), radial.degrees(i)));
        for (int k = 0; k <= 5; ++k)
            layout.Track.push_back(makeCell(radial.cell(next, k, -1), radial.degrees(next)));
        layout.Track.push_back(makeCell(radial.cell(next, 5, 0), radial.degrees(next)));
    }

    for (int index = 0; index < static_cast<int>(layout.Track.size()); ++index) {
        LDCellLayout& cell = layout.Track[index];
        const int seat = index / 13, offset = index % 13;
        if (offset == 5) cell.Join = LDJoinChessEnum::JOIN_BOTTOM;
        if (offset == 6) cell.Join = LDJoinChessEnum::JOIN_TOP;
        if (aeroplane) {
            // Own-coloured cells every fourth cell, so that every flight lands on one too.
            cell.ColorEnum = static_cast<LDTurnEnum>((index + 1) % 4);
            cell.isSafe = true;
            cell.isHasEffect = (index % 13) == 6;
            continue;
        }
        if (offset == 1) {
            cell.IndexType = LDIndexType::BEGIN;
            cell.ColorEnum = static_cast<LDTurnEnum>(seat);
            cell.isSafe = true;
        } else if (offset == 9) {
            cell.IndexType = LDIndexType::STAR;
            cell.isSafe = true;
            cell.isHasEffect = true;
        } else if (offset == 12) {
            cell.IndexType = LDIndexType::ARROW_END;
            cell.ColorEnum = static_cast<LDTurnEnum>((seat + 1) % seats);
        }
    }

    const double finishDistance = radial.apothem() * 0.55;
    const double finishSize =
        std::min({0.8, 0.95 * std::sqrt(2.0) * finishDistance * std::sin(kPi / seats),
                  0.95 * 2 * (radial.apothem() - finishDistance)});
    for (int i = 0; i < seats; ++i) {
        std::vector<LDCellLayout> lane;
        for (int k = 4; k >= 0; --k)
            lane.push_back(makeCell(radial.cell(i, k, 0), radial.degrees(i)));
        lane.push_back(makeCell(radial.at(i, finishDistance, 0), radial.degrees(i),
                                static_cast<float>(finishSize)));
        for (LDCellLayout& cell : lane) {
            cell.IndexType = LDIndexType::END;
            cell.ColorEnum = static_cast<LDTurnEnum>(i);
            cell.isEndIndex = true;
            cell.isSafe = aeroplane;
        }
        lane.back().isSafe = true;
        lane.back().isEnd = aeroplane;
        lane.back().isHasEffect = true;
        layout.Lanes.push_back(std::move(lane));
    }

    for (int i = 0; i < seats; ++i) {
        Vec centre;
        double facing;
        if (seats == 2) {
            // The two arms form one strip; each house sits beside its own arm.
            centre = radial.at(i, radial.apothem() + 3, 4.2);
            facing = radial.angle(i) + kPi / 4;
        } else {
            Vec a = radial.u(i), b = radial.u(i + 1);
            double length = std::hypot(a.x + b.x, a.y + b.y);
            Vec bisector{(a.x + b.x) / length, (a.y + b.y) / length};
            Vec vertex = radial.at(i, radial.apothem(), 1.5);
            double distance = std::max(3 * std::sqrt(2.0), 2.2 / std::sin(kPi / seats));
            centre = {vertex.x + distance * bisector.x, vertex.y + distance * bisector.y};
            facing = std::atan2(bisector.y, bisector.x);
        }
        layout.Houses.push_back(makeHouse(centre, facing, 0.8 * std::sqrt(2.0)));
    }

    if (aeroplane) {
        // Take-off cells 52..55 stand outside the loop, at the corner beside each house.
        for (int i = 0; i < seats; ++i) {
            LDCellLayout cell = makeCell(radial.cell(i, 5, 2.2), radial.degrees(i));
            cell.IndexType = LDIndexType::BEGIN;
            cell.ColorEnum = static_cast<LDTurnEnum>(i);
            cell.isSafe = true;
            layout.Track.push_back(cell);
        }
    }
    return layout;
}

// Don't Get Angry: the 11 x 11 cross, 10 track cells per seat with the loop running through
// the corners of the centre square, and 4-cell lanes.
LDBoardLayout buildGermany() {
    constexpr int seats = 4;
    Radial radial(seats, 3);
    LDBoardLayout layout;
    layout.Rule = LDRuleEnum::GERMANY;
    layout.Seats = seats;
    for (int i = 0; i < seats; ++i) {
        const int next = (i + 1) % seats;
        for (int k = 3; k >= 0; --k)
            layout.Track.push_back(makeCell(radial.cell(i, k, +1), radial.degrees(i)));
        layout.Track.push_back(makeCell(radial.at(i, 1, 1), radial.degrees(i)));
        for (int k = 0; k <= 3; ++k)
            layout.Track.push_back(makeCell(radial.cell(next, k, -1), radial.degrees(next)));
        layout.Track.push_back(makeCell(radial.cell(next, 3, 0), radial.degrees(next)));
    }
    for (int index = 0; index < static_cast<int>(layout.Track.size()); index += 10) {
        layout.Track[index].IndexType = LDIndexType::BEGIN;
        layout.Track[index].ColorEnum = static_cast<LDTurnEnum>(index / 10);
    }
    for (int i = 0; i < seats; ++i) {
        std::vector<LDCellLayout> lane;
        for (int k = 2; k >= 0; --k)
            lane.push_back(makeCell(radial.cell(i, k, 0), radial.degrees(i)));
        lane.push_back(makeCell(radial.at(i, 1, 0), radial.degrees(i)));
        for (LDCellLayout& cell : lane) {
            cell.IndexType = LDIndexType::END;
            cell.ColorEnum = static_cast<LDTurnEnum>(i);
            cell.isEndIndex = true;
        }
        layout.Lanes.push_back(std::move(lane));

        Vec vertex = radial.at(i, radial.apothem(), 1.5);
        Vec a = radial.u(i), b = radial.u(i + 1);
        double length = std::hypot(a.x + b.x, a.y + b.y);
        Vec bisector{(a.x + b.x) / length, (a.y + b.y) / length};
        Vec centre{vertex.x + 3.9 * bisector.x, vertex.y + 3.9 * bisector.y};
        layout.Houses.push_back(
            makeHouse(centre, std::atan2(bisector.y, bisector.x), 0.6 * std::sqrt(2.0)));
    }
    return layout;
}

}  // namespace

bool LDBoardLayout::IsOffered(LDRuleEnum rule, int seats) {
    if (rule == LDRuleEnum::INDIA) return seats >= 2 && seats <= 6;
    return seats == 4 && (rule == LDRuleEnum::CHINA || rule == LDRuleEnum::GERMANY);
}

LDBoardLayout LDBoardLayout::Build(LDRuleEnum rule, int seats) {
    if (!IsOffered(rule, seats)) {
        LDBoardLayout empty;
        empty.Rule = rule;
        empty.Seats = 0;
        return empty;
    }
    if (rule == LDRuleEnum::GERMANY) return buildGermany();
    return buildThirteenPerSeat(rule, seats);
}

}  // namespace TARN::LUDO
