/*
 * Turns a board layout into a tree of screen objects and works out where the players' panels go
 * around it. Cells and slots keep their layout units; only the root carries a scale, chosen from
 * the farthest reach of any cell or slot so that the board fills a fixed number of pixels. Panel
 * positions are given directly in pixels and rest on the same board size.
 */
#include "tools/ludo-assets/BoardGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/LDBoardLayout.h"
#include "match/LDGameSceneBuilder.h"

namespace ludo_assets {

using Json = nlohmann::ordered_json;
using TARN::LUDO::LDBoardLayout;
using TARN::LUDO::LDCellLayout;

namespace {

// The index is the cell's place in its own list, so numbering starts again at Index0 in each lane.
// Rotation is written only when it is not zero.
Json cellObject(const LDCellLayout& cell, int index) {
    Json object{{"name", "Index" + std::to_string(index)},
                {"pos", {cell.Position.x, cell.Position.y}},
                {"size", {cell.Width, cell.Height}}};
    if (cell.Rotation != 0) object["rotation"] = cell.Rotation;
    object["order"] = cell.SortingLayerRoot;
    return object;
}

// Half the side of the square, centred on the board's origin, that holds every cell.
double halfExtent(const LDBoardLayout& layout) {
    // Stays 0 for a layout without cells or slots, which board() has to handle.
    double half = 0;
    // Takes the larger reach of the two axes, since the square is centred on the origin: a cell at
    // x = -7 with radius 0.7 needs a half side of 7.7.
    auto grow = [&half](const eng::Vec3& p, double radius) {
        half = std::max({half, std::abs(p.x) + radius, std::abs(p.y) + radius});
    };
    // A turned cell reaches at most half its diagonal from its centre.
    auto cellRadius = [](const LDCellLayout& c) { return std::hypot(c.Width, c.Height) / 2; };
    for (const LDCellLayout& cell : layout.Track) grow(cell.Position, cellRadius(cell));
    for (const auto& lane : layout.Lanes)
        for (const LDCellLayout& cell : lane) grow(cell.Position, cellRadius(cell));
    // House slots are written without a rotation, so half their side is enough.
    for (const auto& house : layout.Houses)
        for (const auto& slot : house) grow(slot.Position, slot.Size / 2);
    return half;
}

}  // namespace

Json BoardGenerator::board(TARN::LUDO::LDRuleEnum rule, int seats) {
    const LDBoardLayout layout = LDBoardLayout::Build(rule, seats);
    const double half = halfExtent(layout);
    // Pixels per layout unit: a half side of 7.5 gives 700 / 15, about 46.7. The fallback of 1
    // avoids dividing by zero for an empty layout.
    const double unit = half > 0 ? kBoardPixels / (2 * half) : 1;
    Json track = Json::array();
    for (std::size_t i = 0; i < layout.Track.size(); ++i)
        track.push_back(cellObject(layout.Track[i], static_cast<int>(i)));
    Json lanes = Json::array();
    for (std::size_t s = 0; s < layout.Lanes.size(); ++s) {
        Json cells = Json::array();
        for (std::size_t i = 0; i < layout.Lanes[s].size(); ++i)
            cells.push_back(cellObject(layout.Lanes[s][i], static_cast<int>(i)));
        lanes.push_back({{"name", "Lane" + std::to_string(s)}, {"children", cells}});
    }
    Json houses = Json::array();
    for (std::size_t s = 0; s < layout.Houses.size(); ++s) {
        Json slots = Json::array();
        for (std::size_t i = 0; i < layout.Houses[s].size(); ++i) {
            const auto& slot = layout.Houses[s][i];
            slots.push_back({{"name", "Slot" + std::to_string(i)},
                             {"pos", {slot.Position.x, slot.Position.y}},
                             {"size", {slot.Size, slot.Size}}});
        }
        houses.push_back({{"name", "House" + std::to_string(s)}, {"children", slots}});
    }
    // The size is in layout units, and multiplied by the scale it comes to kBoardPixels. In these
    // brace lists, entries that are all pairs led by a string become an object and others an
    // array, so {unit, unit} is an array.
    return Json{{"name", "ChessboardRoot"},
                {"size", {2 * half, 2 * half}},
                {"scale", {unit, unit}},
                {"children",
                 {{{"name", "Track"}, {"children", track}},
                  {{"name", "Lanes"}, {"children", lanes}},
                  {{"name", "Houses"}, {"children", houses}},
                  {{"name", "ChessContainer"}, {"order", 2000}}}}};
}

Json BoardGenerator::seatPosition(int seat, int seats) {
    const double angle = TARN::LUDO::LDGameSceneBuilder::SeatAngle(seat, seats);
    // Two rows of panels, one above and one below the board, ordered along the seat's side.
    const double x = std::round(250 * std::cos(angle));
    // Panels stand at 350 + 95 = 445 pixels from the centre. A sine of exactly zero goes to the
    // positive side.
    const double y = std::sin(angle) < 0 ? -(kBoardPixels / 2 + 95) : kBoardPixels / 2 + 95;
    return Json::array({x, y});
}

}  // namespace ludo_assets
