/*
 * Draws the icons of the other games, each on the same rounded tile. domino and checkers build
 * their symbol from shapes, while symbol places a single glyph. The number in a picture's name
 * ties it to its entry in the list, so reordering one means reordering the other.
 */
#include <string>

#include "tools/ludo-assets/pictures/Painter.h"
#include "tools/ludo-assets/pictures/PictureCatalog.h"

namespace ludo_assets {

namespace {

using namespace paint;

// An app icon: a rounded tile in the title's colour with its symbol on it.
void appTile(cairo_t* cr, double w, double h, eng::Color base) {
    // The corner radius grows with the width, 26.4 units on a 120 unit icon, so the icon keeps its
    // look at other sizes.
    auto shape = [&](cairo_t* c) { roundedRect(c, 6, 6, w - 12, h - 14, w * 0.22); };
    softShadow(cr, shape, 3, 5, 0.3);
    fillVertical(cr, shape, lighter(base, 0.25), darker(base, 0.15), 6, h - 8);
}

void domino(cairo_t* cr, double w, double h) {
    appTile(cr, w, h, hex(0x1e88e5));
    const double bw = w * 0.34, bh = h * 0.6, x = (w - bw) / 2, y = (h - bh) / 2 - 3;
    cairo_new_path(cr);
    roundedRect(cr, x, y, bw, bh, bw * 0.18);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    cairo_move_to(cr, x + 4, y + bh / 2);
    cairo_line_to(cr, x + bw - 4, y + bh / 2);
    setColor(cr, hex(0x263238));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double pip = bw * 0.1;
    // Pip positions are fractions of the whole piece, not of each half: the two above 0.5 belong
    // to the upper half and the five below to the lower.
    const double top[][2] = {{0.3, 0.12}, {0.7, 0.38}};
    const double bottom[][2] = {{0.3, 0.6}, {0.7, 0.6}, {0.3, 0.88}, {0.7, 0.88}, {0.5, 0.74}};
    // Each circle starts its own sub-path, so the one fill at the end paints all the pips, in the
    // dark colour of the dividing line.
    for (const auto& p : top) circle(cr, x + bw * p[0], y + bh * p[1], pip);
    for (const auto& p : bottom) circle(cr, x + bw * p[0], y + bh * p[1], pip);
    cairo_fill(cr);
}

void checkers(cairo_t* cr, double w, double h) {
    appTile(cr, w, h, hex(0x6d4c41));
    const double r = w * 0.17;
    discTile(cr, w * 0.38, h * 0.4, r, hex(0xe53935), 2);
    // The centres are 36 units apart on a 120 unit icon and the radii add up to 40.8, so the dark
    // piece, drawn second, overlaps the red one.
    discTile(cr, w * 0.62, h * 0.58, r, hex(0x212121), 2);
}

void symbol(cairo_t* cr, double w, double h, eng::Color base, const char* glyph, bool colour) {
    appTile(cr, w, h, base);
    // A colour emoji brings its own colours, whereas a plain glyph is painted white.
    if (colour)
        emoji(cr, glyph, w / 2, h / 2 - 3, w * 0.55);
    else
        text(cr, glyph, w / 2, h / 2 - 3, w * 0.55, hex(0xffffff));
}

}  // namespace

void addMoreGamePictures(PictureCatalog& catalog) {
    // In the order of settings/more-games.txt.
    catalog.add("moregame/0", 120, 120, domino);
    catalog.add("moregame/1", 120, 120, [](cairo_t* cr, double w, double h) {
        symbol(cr, w, h, hex(0x43a047), "\U0001F40D", true);
    });
    catalog.add("moregame/2", 120, 120, [](cairo_t* cr, double w, double h) {
        symbol(cr, w, h, hex(0x37474f), "\u265E", false);
    });
    catalog.add("moregame/3", 120, 120, [](cairo_t* cr, double w, double h) {
        symbol(cr, w, h, hex(0x8e24aa), "\U0001F0CF", true);
    });
    catalog.add("moregame/4", 120, 120, checkers);
    catalog.add("moregame/5", 120, 120, [](cairo_t* cr, double w, double h) {
        symbol(cr, w, h, hex(0xd84315), "\U0001F004", true);
    });
}

}  // namespace ludo_assets
