/*
 * Draws the six die faces and the eight frames of a rolling die. Both kinds of picture go through
 * die, which centres and turns the body and then places the dots that pips lists for the face. A
 * still face is simply a die with a turn of 0.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tools/ludo-assets/pictures/Painter.h"
#include "tools/ludo-assets/pictures/PictureCatalog.h"

namespace ludo_assets {

namespace {

using namespace paint;

// Pip centres of a face on a unit square (0..1).
std::vector<std::pair<double, double>> pips(int face) {
    // The three positions serve both axes, and y grows downwards, so {a, a} is the top left pip.
    // Any face outside 1 to 5 gets the six pips of the default case.
    const double a = 0.26, m = 0.5, b = 0.74;
    switch (face) {
        case 1:
            return {{m, m}};
        case 2:
            return {{a, a}, {b, b}};
        case 3:
            return {{a, a}, {m, m}, {b, b}};
        case 4:
            return {{a, a}, {b, a}, {a, b}, {b, b}};
        case 5:
            return {{a, a}, {b, a}, {m, m}, {a, b}, {b, b}};
        default:
            return {{a, a}, {b, a}, {a, m}, {b, m}, {a, b}, {b, b}};
    }
}

void die(cairo_t* cr, double w, double h, int face, double turn) {
    const double s = std::min(w, h) * 0.82;
    // The origin must move to the centre before the rotation, or the die would swing round the
    // picture's corner. Everything after this is drawn relative to the die's centre.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, turn);
    auto body = [s](cairo_t* c) { roundedRect(c, -s / 2, -s / 2, s, s, s * 0.2); };
    tile(cr, body, hex(0xfdfdfb), -s / 2, s / 2, 4);
    // A soft inner bevel towards the bottom right.
    cairo_new_path(cr);
    roundedRect(cr, -s / 2 + 3, -s / 2 + 3, s - 6, s - 6, s * 0.17);
    setColor(cr, hex(0xe3e6ef, 0.6f));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const eng::Color pip = face == 1 ? hex(0xe53935) : hex(0x263047);
    for (auto [x, y] : pips(face)) {
        // Maps the unit square onto the body: with w and h of 80, s is 65.6 and a pip at 0.26 lies
        // 15.7 units before the centre.
        circle(cr, -s / 2 + x * s, -s / 2 + y * s, s * (face == 1 ? 0.12 : 0.085));
        setColor(cr, pip);
        cairo_fill(cr);
    }
}

}  // namespace

void addDicePictures(PictureCatalog& catalog) {
    for (int face = 1; face <= 6; ++face)
        catalog.add("dice/" + std::to_string(face), 80, 80,
                    [face](cairo_t* cr, double w, double h) { die(cr, w, h, face, 0); });
    // The rolling strip: a tumbling die, frame by frame.
    constexpr int kFrames = 8;
    for (int k = 0; k < kFrames; ++k)
        catalog.add("dice/roll/" + std::to_string(k), 80, 80, [k](cairo_t* cr, double w, double h) {
            // The faces run 1, 6, 5, 4, 3, 2, 1, 6 and each frame turns a further 33.75 degrees.
            // Eight such steps make 270 degrees, a multiple of a quarter turn, so the square
            // outline joins up when the strip repeats.
            die(cr, w, h, (k * 5) % 6 + 1, k * std::numbers::pi / 2 / kFrames * 3);
        });
}

}  // namespace ludo_assets
