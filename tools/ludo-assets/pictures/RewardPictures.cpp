/*
 * Draws the pictures of the reward screens and registers them under the spin, weekly, rewards and
 * daily names. The helpers draw shapes that are shared or need computing, and the simpler pictures
 * are drawn in place with fixed coordinates. These drawings ignore the size the catalog passes
 * back, so a new size has to be changed both in the put call and in the drawing. The wheels take
 * their sector angles from LDRewardPopupsBuilder, not from numbers kept here.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "rewards/LDRewardPopupsBuilder.h"
#include "tools/ludo-assets/pictures/Painter.h"
#include "tools/ludo-assets/pictures/PictureCatalog.h"

namespace ludo_assets {

namespace {

using paint::circle;
using paint::roundedRect;

constexpr double kPi = 3.14159265358979323846;

void color(cairo_t* cr, std::uint32_t rgb, double alpha = 1) {
    paint::setColor(cr, paint::hex(rgb, static_cast<float>(alpha)));
}
using TARN::LUDO::LDRewardPopupsBuilder;

// Indexed by sector number, so it needs an entry for each of the five sectors that wheel draws.
constexpr std::uint32_t kSectorColours[5] = {0xe4572e, 0x29335c, 0x4cb944, 0xa846a0, 0x2e86ab};

// Sector k spans the wheel rotations [Min, Max]: under the pointer (straight up) it shows
// at 90° − Max to 90° − Min counter-clockwise, which in the picture's y-down frame is the
// clockwise arc from Min − 90° to Max − 90°.
void wheel(cairo_t* cr, int index, double size) {
    const double c = size / 2;
    // The 6 units left outside hold the outer half of the 10-wide rim: at size 560 the radius is
    // 274 and the rim reaches 279 of 280.
    const double r = size / 2 - 6;
    for (int k = 0; k < 5; ++k) {
        const auto& sector = LDRewardPopupsBuilder::kWheelSectors[index][k];
        cairo_move_to(cr, c, c);
        // Starting from the centre, cairo_arc adds the line out to the arc and close_path the line
        // back, making a wedge. A sector of [0, 72] runs from -90° to -18°, clockwise from the
        // top. If the end angle is below the start, Cairo adds full turns to it, so a sector may
        // cross 0°.
        cairo_arc(cr, c, c, r, (sector[0] - 90) * kPi / 180, (sector[1] - 90) * kPi / 180);
        cairo_close_path(cr);
        color(cr, kSectorColours[k]);
        // Keeps the wedge's path so the white outline can be stroked along it.
        cairo_fill_preserve(cr);
        color(cr, 0xffffff, 0.8);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // The rim comes after the wedges to cover their outlines along the edge, and the hub after
    // that to cover the point where they meet.
    circle(cr, c, c, r);
    color(cr, 0xf2c14e);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    circle(cr, c, c, size * 0.07);
    color(cr, 0xf2c14e);
    cairo_fill(cr);
}

void tile(cairo_t* cr, double w, double h) {
    roundedRect(cr, 3, 3, w - 6, h - 6, 18);
    // The gradient runs over the full height given, so the normal and the wide tile both go from
    // the light to the dark green.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0x1b / 255.0, 0x99 / 255.0, 0x8b / 255.0);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0x0d / 255.0, 0x5c / 255.0, 0x53 / 255.0);
    // The context takes its own reference to the pattern, so the destroy below releases just the
    // one held here.
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

void ring(cairo_t* cr, double w, double h) {
    roundedRect(cr, 4, 4, w - 8, h - 8, 20);
    color(cr, 0xf2c14e);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
}

void chip(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    color(cr, 0xf2c14e);
    cairo_fill(cr);
    circle(cr, cx, cy, r * 0.72);
    color(cr, 0xc99a2e);
    cairo_set_line_width(cr, r * 0.12);
    cairo_stroke(cr);
    // Eight marks 45° apart, from 0.82 to 0.98 of the radius, gathered in one path and stroked
    // together below.
    for (int i = 0; i < 8; ++i) {
        const double t = i * kPi / 4;
        cairo_move_to(cr, cx + r * 0.82 * std::cos(t), cy + r * 0.82 * std::sin(t));
        cairo_line_to(cr, cx + r * 0.98 * std::cos(t), cy + r * 0.98 * std::sin(t));
    }
    color(cr, 0xffffff);
    cairo_set_line_width(cr, r * 0.14);
    cairo_stroke(cr);
}

// Wedges are π/count wide and start 2π/count apart, so rays and gaps are equal: 16 rays give
// 11.25° of each. They share one path and one fill.
void rays(cairo_t* cr, double s, int count, double alpha) {
    const double c = s / 2;
    for (int i = 0; i < count; ++i) {
        const double t = 2 * kPi * i / count;
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, c, t, t + kPi / count);
        cairo_close_path(cr);
    }
    // The glow falls to zero alpha at the wedges' outer radius, so the rays fade out instead of
    // ending in a hard arc.
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.5, alpha);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.5, 0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

}  // namespace

void addRewardPictures(PictureCatalog& catalog) {
    // Adapts a drawing that takes just the context to the catalog's three-argument form. The
    // function is moved into the stored closure, because drawing happens long after put has
    // returned.
    auto put = [&catalog](const std::string& name, int w, int h, std::function<void(cairo_t*)> f) {
        catalog.add(name, w, h, [f = std::move(f)](cairo_t* cr, double, double) { f(cr); });
    };
    // Names count from 1 but sectors from 0: wheel_1 draws sector table 0. The index is captured
    // by value since the loop variable is gone by the time of drawing.
    for (int w = 0; w < 5; ++w)
        put("spin/wheel_" + std::to_string(w + 1), 560, 560,
            [w](cairo_t* cr) { wheel(cr, w, 560); });
    put("spin/pointer", 60, 80, [](cairo_t* cr) {
        cairo_move_to(cr, 4, 4);
        cairo_line_to(cr, 56, 4);
        cairo_line_to(cr, 30, 76);
        cairo_close_path(cr);
        color(cr, 0xd7263d);
        cairo_fill_preserve(cr);
        color(cr, 0xffffff);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    });
    put("spin/lamp", 32, 32, [](cairo_t* cr) {
        circle(cr, 16, 16, 13);
        color(cr, 0xffffff);
        cairo_fill(cr);
    });
    put("weekly/tile", 200, 210, [](cairo_t* cr) { tile(cr, 200, 210); });
    put("weekly/tile_wide", 620, 200, [](cairo_t* cr) { tile(cr, 620, 200); });
    put("weekly/today", 212, 222, [](cairo_t* cr) { ring(cr, 212, 222); });
    put("weekly/today_wide", 632, 212, [](cairo_t* cr) { ring(cr, 632, 212); });
    put("weekly/glow", 220, 230, [](cairo_t* cr) {
        roundedRect(cr, 0, 0, 220, 230, 26);
        color(cr, 0xf2c14e, 0.35);
        cairo_fill(cr);
    });
    // A slanted band 50 wide that shifts 50 to the left on its way down; the picture's edge cuts
    // off the corner at x = -10.
    put("weekly/shine", 200, 210, [](cairo_t* cr) {
        cairo_move_to(cr, 40, 0);
        cairo_line_to(cr, 90, 0);
        cairo_line_to(cr, 40, 210);
        cairo_line_to(cr, -10, 210);
        cairo_close_path(cr);
        color(cr, 0xffffff, 0.18);
        cairo_fill(cr);
    });
    put("weekly/tick", 50, 50, [](cairo_t* cr) {
        circle(cr, 25, 25, 23);
        color(cr, 0x2e9e5b);
        cairo_fill(cr);
        cairo_move_to(cr, 13, 26);
        cairo_line_to(cr, 22, 35);
        cairo_line_to(cr, 38, 16);
        color(cr, 0xffffff);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    });
    put("rewards/chip_stack", 200, 200, [](cairo_t* cr) {
        // Centres are (70, 130), (100, 100) and (130, 70), so later chips overlap earlier ones and
        // the stack spans 12 to 188.
        for (int i = 0; i < 3; ++i) chip(cr, 70 + 30 * i, 130 - 30 * i, 58);
    });
    put("rewards/video", 140, 140, [](cairo_t* cr) {
        roundedRect(cr, 8, 28, 124, 84, 16);
        color(cr, 0xd7263d);
        cairo_fill(cr);
        // The triangle's box is off centre, but its centre of mass is at x = (58 + 58 + 92) / 3,
        // about 69, close to the middle at 70.
        cairo_move_to(cr, 58, 48);
        cairo_line_to(cr, 92, 70);
        cairo_line_to(cr, 58, 92);
        cairo_close_path(cr);
        color(cr, 0xffffff);
        cairo_fill(cr);
    });
    put("daily/rays", 420, 420, [](cairo_t* cr) { rays(cr, 420, 16, 0.8); });
    put("daily/sparkles", 300, 300, [](cairo_t* cr) {
        for (int i = 0; i < 10; ++i) {
            const double t = 2 * kPi * i / 10 + 0.3;
            const double d = 90 + 40 * (i % 3);
            circle(cr, 150 + d * std::cos(t), 150 + d * std::sin(t), 5 + 3 * (i % 2));
            color(cr, 0xfff3b0, 0.9);
            cairo_fill(cr);
        }
    });
    // White shapes the reward screens tint with their colours.
    put("rewards/panel", 200, 200, [](cairo_t* cr) {
        roundedRect(cr, 0, 0, 200, 200, 24);
        color(cr, 0xffffff);
        cairo_fill(cr);
    });
    put("rewards/button", 200, 80, [](cairo_t* cr) {
        roundedRect(cr, 0, 0, 200, 80, 20);
        color(cr, 0xffffff);
        cairo_fill(cr);
        // A 12% black band over the lower part of the white face; it stays darker than the rest
        // when the image is tinted.
        roundedRect(cr, 4, 50, 192, 26, 13);
        color(cr, 0x000000, 0.12);
        cairo_fill(cr);
    });
    put("rewards/dot", 28, 28, [](cairo_t* cr) {
        circle(cr, 14, 14, 13);
        color(cr, 0xffffff);
        cairo_fill(cr);
    });
    put("rewards/close", 70, 70, [](cairo_t* cr) {
        circle(cr, 35, 35, 31);
        color(cr, 0xc0392b);
        cairo_fill_preserve(cr);
        color(cr, 0xffffff);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // The cross reuses the white set for the rim; just the line width changes.
        cairo_move_to(cr, 23, 23);
        cairo_line_to(cr, 47, 47);
        cairo_move_to(cr, 47, 23);
        cairo_line_to(cr, 23, 47);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    });
}

}  // namespace ludo_assets
