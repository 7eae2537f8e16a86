#include "tools/ludo-assets/BoardGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/LDBoardLayout.h"
#include "core/LDConfig.h"
#include "match/LDGameSceneBuilder.h"

namespace ludo_assets {

using Json = nlohmann::ordered_json;
using TARN::LUDO::LDBoardLayout;
using TARN::LUDO::LDCellLayout;

namespace {

// Shade k of seat s's palette as a screen colour; white for no seat.
Json seatShade(TARN::LUDO::LDTurnEnum seat, int k) {
    const auto& palettes = TARN::LUDO::LDConfig::GAMEPLAY::KEY_COLOR;
    const auto s = static_cast<std::size_t>(seat);
    if (s >= palettes.size()) return Json::array({1, 1, 1, 1});
    const eng::Color c = palettes[s][static_cast<std::size_t>(k)];
    return Json::array({c.r, c.g, c.b, c.a});
}

// A cell as the board starts: its seat's colour (the board's presentation retints it for
// the chosen skin and style), a star on safe cells.
Json cellObject(const LDCellLayout& cell, int index) {
    Json object{{"name", "Index" + std::to_string(index)},
                {"pos", {cell.Position.x, cell.Position.y}},
                {"size", {cell.Width, cell.Height}}};
    if (cell.Rotation != 0) object["rotation"] = cell.Rotation;
    object["order"] = cell.SortingLayerRoot;
    const bool star = cell.IndexType == TARN::LUDO::LDIndexType::STAR;
    object["image"] = {{"picture", star ? "cell/star" : "cell/plain"},
                       {"color", seatShade(cell.ColorEnum, 0)}};
    return object;
}

// The coloured field under each seat's house slots, drawn before the cells; `reach` grows to
// the largest distance of a field's edge from the board's centre.
Json houseAreas(const LDBoardLayout& layout, double& reach) {
    Json areas = Json::array();
    for (std::size_t s = 0; s < layout.Houses.size(); ++s) {
        const auto& slots = layout.Houses[s];
        if (slots.empty()) continue;
        double left = slots[0].Position.x, right = left, bottom = slots[0].Position.y, top = bottom,
               size = 0;
        for (const auto& slot : slots) {
            left = std::min<double>(left, slot.Position.x);
            right = std::max<double>(right, slot.Position.x);
            bottom = std::min<double>(bottom, slot.Position.y);
            top = std::max<double>(top, slot.Position.y);
            size = std::max<double>(size, slot.Size);
        }
        const double side = std::max(right - left, top - bottom) + 1.8 * size;
        reach = std::max(
            {reach, std::abs(left + right) / 2 + side / 2, std::abs(bottom + top) / 2 + side / 2});
        areas.push_back({{"name", "HouseArea" + std::to_string(s)},
                         {"pos", {(left + right) / 2, (bottom + top) / 2}},
                         {"size", {side, side}},
                         {"image",
                          {{"picture", "house/base"},
                           {"color", seatShade(static_cast<TARN::LUDO::LDTurnEnum>(s), 0)}}}});
    }
    return areas;
}

// Half the side of the square, centred on the board's origin, that holds every cell.
double halfExtent(const LDBoardLayout& layout) {
    double half = 0;
    auto grow = [&half](const eng::Vec3& p, double radius) {
        half = std::max({half, std::abs(p.x) + radius, std::abs(p.y) + radius});
    };
    // A turned cell reaches at most half its diagonal from its centre.
    auto cellRadius = [](const LDCellLayout& c) { return std::hypot(c.Width, c.Height) / 2; };
    for (const LDCellLayout& cell : layout.Track) grow(cell.Position, cellRadius(cell));
    for (const auto& lane : layout.Lanes)
        for (const LDCellLayout& cell : lane) grow(cell.Position, cellRadius(cell));
    for (const auto& house : layout.Houses)
        for (const auto& slot : house) grow(slot.Position, slot.Size / 2);
    return half;
}

}  // namespace

Json BoardGenerator::board(TARN::LUDO::LDRuleEnum rule, int seats) {
    const LDBoardLayout layout = LDBoardLayout::Build(rule, seats);
    const double half = halfExtent(layout);
    double reach = half;
    Json areas = houseAreas(layout, reach);
    // The backdrop leaves half a cell around the outermost cells and house fields.
    const double side = 2 * reach + 1;
    const double unit = half > 0 ? kBoardPixels / side : 1;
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
                             {"size", {slot.Size, slot.Size}},
                             {"image",
                              {{"picture", "house/slot"},
                               {"color", seatShade(static_cast<TARN::LUDO::LDTurnEnum>(s), 2)}}}});
        }
        houses.push_back({{"name", "House" + std::to_string(s)}, {"children", slots}});
    }
    return Json{
        {"name", "ChessboardRoot"},
        {"size", {2 * half, 2 * half}},
        {"scale", {unit, unit}},
        {"children",
         {{{"name", "Backdrop"}, {"size", {side, side}}, {"image", {{"picture", "board/style1"}}}},
          {{"name", "HouseAreas"}, {"children", std::move(areas)}},
          {{"name", "Track"}, {"children", track}},
          {{"name", "Lanes"}, {"children", lanes}},
          {{"name", "Houses"}, {"children", houses}},
          {{"name", "ChessContainer"}, {"order", 2000}}}}};
}

Json BoardGenerator::seatPosition(int seat, int seats) {
    const double angle = TARN::LUDO::LDGameSceneBuilder::SeatAngle(seat, seats);
    // Two rows of panels, one above and one below the board, ordered along the seat's side.
    const double x = std::round(250 * std::cos(angle));
    const double y = std::sin(angle) < 0 ? -(kBoardPixels / 2 + 95) : kBoardPixels / 2 + 95;
    return Json::array({x, y});
}

}  // namespace ludo_assets
