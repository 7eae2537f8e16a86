/*
 * Draws six white shapes with a dark rim, one per colour index, and registers them as symbol/0 to
 * symbol/5. The switch just builds a path; the fill and the rim after it are shared, so a new
 * shape needs only a path.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "tools/ludo-assets/pictures/Painter.h"
#include "tools/ludo-assets/pictures/PictureCatalog.h"

namespace ludo_assets {

namespace {

using namespace paint;

// A seat colour's shape for players who cannot tell the colours apart: white with a dark
// rim, so it reads on every seat colour and on the white cells alike.
void symbol(cairo_t* cr, double w, double h, int colour) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.36;
    // Drops leftover path parts, which would otherwise be filled together with the shape.
    cairo_new_path(cr);
    switch (colour) {
        case 0:  // circle
            circle(cr, cx, cy, r);
            break;
        case 1:  // square
            // A side of 1.72 r gives an area of 2.96 r², close to the circle's 3.14 r², so the two
            // look equally large.
            cairo_rectangle(cr, cx - r * 0.86, cy - r * 0.86, r * 1.72, r * 1.72);
            break;
        case 2:  // triangle
            // Points are fractions of the width and height: (0.5, 0.12) in a 40 by 40 picture is
            // (20, 4.8).
            polygon(cr, {{0.5, 0.12}, {0.9, 0.82}, {0.1, 0.82}}, w, h);
            break;
        case 3:  // diamond
            polygon(cr, {{0.5, 0.1}, {0.88, 0.5}, {0.5, 0.9}, {0.12, 0.5}}, w, h);
            break;
        case 4:  // star
            star(cr, cx, cy + r * 0.08, r * 1.18, r * 0.5);
            break;
        default: {  // cross
            // The arm is a length, so it is divided by w or h to become a fraction; both bars then
            // have the same thickness even if the picture is not square. At 40 it is 5.18, or
            // 0.13.
            const double arm = r * 0.36;
            polygon(cr,
                    {{0.5 - arm / w, 0.12},
                     {0.5 + arm / w, 0.12},
                     {0.5 + arm / w, 0.5 - arm / h},
                     {0.88, 0.5 - arm / h},
                     {0.88, 0.5 + arm / h},
                     {0.5 + arm / w, 0.5 + arm / h},
                     {0.5 + arm / w, 0.88},
                     {0.5 - arm / w, 0.88},
                     {0.5 - arm / w, 0.5 + arm / h},
                     {0.12, 0.5 + arm / h},
                     {0.12, 0.5 - arm / h},
                     {0.5 - arm / w, 0.5 - arm / h}},
                    w, h);
            break;
        }
    }
    setColor(cr, hex(0xffffff));
    cairo_fill_preserve(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The rim is centred on the outline and drawn after the fill: at 40 it is 3.2 wide, half of it
    // over the white.
    cairo_set_line_width(cr, std::min(w, h) * 0.08);
    setColor(cr, hex(0x263238, 0.9f));
    cairo_stroke(cr);
}

}  // namespace

void addSymbolPictures(PictureCatalog& catalog) {
    // Index 5 has no case of its own and reaches the cross through default.
    for (int colour = 0; colour < 6; ++colour)
        catalog.add("symbol/" + std::to_string(colour), 40, 40,
                    [colour](cairo_t* cr, double w, double h) { symbol(cr, w, h, colour); });
}

}  // namespace ludo_assets
