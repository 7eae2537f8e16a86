/*
 * Draws the playing pieces for each seat colour: three token styles and one for a finished token.
 * Pins and pawns are layered from the ground up, shadow first and ball last, with each layer
 * hiding the joins of the one below. Planes and finished tokens are a mark on a coloured disc.
 * Measures are mostly fractions of the picture's size, while shadow offsets and some line widths
 * are fixed.
 */
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>
#include <utility>

#include "tools/ludo-assets/pictures/Painter.h"
#include "tools/ludo-assets/pictures/Palette.h"
#include "tools/ludo-assets/pictures/PictureCatalog.h"

namespace ludo_assets {

namespace {

using namespace paint;

// Adds an ellipse to the path and leaves the painting to the caller. The stretch is undone before
// returning, so a later stroke keeps an even width, while the path keeps its shape. Neither radius
// may be zero, since Cairo rejects a scale that cannot be inverted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
}

// A glossy ball lit from the top left.
void ball(cairo_t* cr, double cx, double cy, double r, eng::Color base) {
    // The inner circle is small and moved up and left, which puts the highlight there; the colour
    // reaches the base at 0.55 and darkens to the edge.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    const eng::Color hi = lighter(base, 0.55), lo = darker(base, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    circle(cr, cx, cy, r);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Ludo: a map pin standing on its base.
void pin(cairo_t* cr, double w, double h, int colour) {
    const eng::Color c = shade(colour, 0);
    const double r = w * 0.34;
    const double cx = w / 2, headY = h * 0.36;
    softShadow(
        cr, [&](cairo_t* x) { ellipse(x, cx, h * 0.86, w * 0.3, h * 0.06); }, 1, 3, 0.5);
    ellipse(cr, cx, h * 0.84, w * 0.3, h * 0.07);
    setColor(cr, darker(c, 0.3));
    cairo_fill(cr);
    setColor(cr, darker(c, 0.1));
    // The wedge's upper corners lie at (±0.86 r, 0.5 r) from the head's centre, a distance of
    // 0.995 r, so its sides meet the ball at its edge. The tip ends in the middle of the base.
    cairo_move_to(cr, cx - r * 0.86, headY + r * 0.5);
    cairo_line_to(cr, cx, h * 0.84);
    cairo_line_to(cr, cx + r * 0.86, headY + r * 0.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Drawn after the wedge to cover its flat top.
    ball(cr, cx, headY, r, c);
    circle(cr, cx, headY, r * 0.42);
    setColor(cr, hex(0xffffff, 0.92f));
    cairo_fill(cr);
}

// Don't Get Angry: a classic pawn, ball on a cone.
void pawn(cairo_t* cr, double w, double h, int colour) {
    const eng::Color c = shade(colour, 0);
    const double cx = w / 2;
    softShadow(
        cr, [&](cairo_t* x) { ellipse(x, cx, h * 0.88, w * 0.36, h * 0.06); }, 1, 3, 0.5);
    cairo_new_path(cr);
    // The body narrows from 0.38 w on either side at the foot to 0.08 w at the neck; the right
    // side repeats the left with the signs swapped and the points in reverse order.
    cairo_move_to(cr, cx - w * 0.38, h * 0.88);
    cairo_curve_to(cr, cx - w * 0.3, h * 0.6, cx - w * 0.1, h * 0.5, cx - w * 0.08, h * 0.38);
    cairo_line_to(cr, cx + w * 0.08, h * 0.38);
    cairo_curve_to(cr, cx + w * 0.1, h * 0.5, cx + w * 0.3, h * 0.6, cx + w * 0.38, h * 0.88);
    cairo_close_path(cr);
    // Dark, light at 35%, then dark again across the width makes the cone look round and lit from
    // the left, like the ball.
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - w * 0.4, 0, cx + w * 0.4, 0);
    const eng::Color hi = lighter(c, 0.4), lo = darker(c, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, lo.r, lo.g, lo.b);
    cairo_pattern_add_color_stop_rgb(g, 0.35, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A collar over the neck hides the cone's flat top.
    ellipse(cr, cx, h * 0.38, w * 0.2, h * 0.045);
    setColor(cr, darker(c, 0.1));
    cairo_fill(cr);
    // In a 56 by 80 picture the ball's centre is at 19.2 with radius 11.2, so it ends at 30.4,
    // exactly at the neck's height. A change of proportions needs this checked again.
    ball(cr, cx, h * 0.24, w * 0.2, c);
}

// Aeroplane: a plane seen from above on a coloured disc.
void plane(cairo_t* cr, double w, double h, int colour) {
    const eng::Color c = shade(colour, 0);
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.44;
    discTile(cr, cx, cy, r, c, 3);
    circle(cr, cx, cy, r * 0.84);
    setColor(cr, hex(0xffffff, 0.25f));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Half the plane's length; the outline below is given in multiples of it, with the nose at -s
    // and y growing towards the tail.
    const double s = r * 0.78;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_new_path(cr);
    // The right half's outline from the nose back; the left half mirrors it.
    const std::pair<double, double> half[] = {{0.95, 0.1}, {0.95, 0.28}, {0.12, 0.12},
                                              {0.1, 0.62}, {0.38, 0.82}, {0.38, 0.95}};
    cairo_move_to(cr, 0, -s);
    cairo_curve_to(cr, s * 0.14, -s * 0.9, s * 0.14, -s * 0.4, s * 0.12, -s * 0.25);
    for (auto [x, y] : half) cairo_line_to(cr, x * s, y * s);
    // The tail's middle lies at 0.86, ahead of the tips at 0.95, which leaves a shallow notch.
    cairo_line_to(cr, 0, s * 0.86);
    // Walks the points backwards with x negated, so the outline goes on from the tail to the nose;
    // in forward order the lines would cross the body.
    for (auto it = std::rbegin(half); it != std::rend(half); ++it)
        cairo_line_to(cr, -it->first * s, it->second * s);
    cairo_line_to(cr, -s * 0.12, -s * 0.25);
    cairo_curve_to(cr, -s * 0.14, -s * 0.4, -s * 0.14, -s * 0.9, 0, -s);
    cairo_close_path(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    cairo_restore(cr);
}

// A token that reached home: a disc with a gold star.
void finished(cairo_t* cr, double w, double h, int colour) {
    const eng::Color c = shade(colour, 0);
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.42;
    discTile(cr, cx, cy, r, c, 3);
    circle(cr, cx, cy, r * 0.8);
    setColor(cr, hex(0xffffff, 0.9f));
    cairo_fill(cr);
    star(cr, cx, cy + 1, r * 0.62, r * 0.27);
    // The gold gradient covers 0.6 r above and below the disc's centre, nearly the star's own
    // reach of 0.62 r, so the star shows almost its full range.
    fillVertical(
        cr, [&](cairo_t* x) { star(x, cx, cy + 1, r * 0.62, r * 0.27); }, hex(0xffd54f),
        hex(0xf9a825), cy - r * 0.6, cy + r * 0.6);
}

}  // namespace

void addTokenPictures(PictureCatalog& catalog) {
    // The seat index is copied into each drawing, as the loop has ended when the pictures are
    // rendered.
    for (int c = 0; c < kSeatColours; ++c) {
        const std::string n = std::to_string(c);
        catalog.add("token/india/" + n, 60, 80,
                    [c](cairo_t* cr, double w, double h) { pin(cr, w, h, c); });
        catalog.add("token/china/" + n, 64, 64,
                    [c](cairo_t* cr, double w, double h) { plane(cr, w, h, c); });
        catalog.add("token/germany/" + n, 56, 80,
                    [c](cairo_t* cr, double w, double h) { pawn(cr, w, h, c); });
        catalog.add("token/finished/" + n, 60, 60,
                    [c](cairo_t* cr, double w, double h) { finished(cr, w, h, c); });
    }
}

}  // namespace ludo_assets
