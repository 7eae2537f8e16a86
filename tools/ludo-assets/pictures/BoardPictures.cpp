/*
 * Draws the parts of the game board: the board itself, its backdrop and frame in two styles, then
 * the cells, houses and lane ends. addBoardPictures registers each drawing with its name and
 * logical size, and the catalog hands that size back to the drawing as w and h. The style, seat
 * colour and number are captured by value in the lambdas, so one function serves several pictures.
 * Shapes that the game tints are kept white here.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "tools/ludo-assets/pictures/Painter.h"
#include "tools/ludo-assets/pictures/Palette.h"
#include "tools/ludo-assets/pictures/PictureCatalog.h"

namespace ludo_assets {

namespace {

using namespace paint;

// The two board styles: a light cream board and a deep navy one.
eng::Color boardColour(int style) {
    return style == 0 ? hex(0xfbf7ec) : hex(0x2b3a67);
}

void board(cairo_t* cr, double w, double h, int style) {
    auto shape = [&](cairo_t* c) { roundedRect(c, 8, 8, w - 16, h - 16, 36); };
    // The gradient limits 8 and h - 8 are the top and bottom edges of the shape, so the whole
    // light-to-dark range falls on the board. Change the inset in both places.
    tile(cr, shape, boardColour(style), 8, h - 8, 8);
}

void backdrop(cairo_t* cr, double w, double h, int style) {
    const eng::Color base = style == 0 ? hex(0xe9dfc6) : hex(0x1b2646);
    fillVertical(
        cr, [&](cairo_t* c) { roundedRect(c, 0, 0, w, h, 44); }, lighter(base, 0.1),
        darker(base, 0.08), 0, h);
}

void frame(cairo_t* cr, double w, double h, int style) {
    const eng::Color rim = style == 0 ? hex(0xd7a94b) : hex(0x8fa3d9);
    cairo_new_path(cr);
    roundedRect(cr, 6, 6, w - 12, h - 12, 40);
    // A stroke straddles its path: 8 wide at an inset of 6 covers 2 to 10, so nothing is cut off
    // at the picture's edge. The thin highlight at 14 covers 13 to 15 and stays clear of it.
    setColor(cr, rim);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    roundedRect(cr, 14, 14, w - 28, h - 28, 32);
    setColor(cr, lighter(rim, 0.5).withAlpha(0.7f));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A cell: white so the game tints it with the seat's palette.
void cell(cairo_t* cr, double w, double h) {
    auto shape = [&](cairo_t* c) { roundedRect(c, 3, 3, w - 6, h - 6, 10); };
    tile(cr, shape, hex(0xffffff), 3, h - 3, 2);
}

void starCell(cairo_t* cr, double w, double h) {
    cell(cr, w, h);
    star(cr, w / 2, h / 2 + 1, w * 0.34, w * 0.15);
    setColor(cr, hex(0xb0b6c8));
    cairo_fill(cr);
}

void arrow(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    // The points are fractions of the cell and run round an arrow that points right, with its tip
    // at (0.85, 0.5).
    polygon(
        cr,
        {{0.2, 0.4}, {0.55, 0.4}, {0.55, 0.22}, {0.85, 0.5}, {0.55, 0.78}, {0.55, 0.6}, {0.2, 0.6}},
        w, h);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
}

void arrowEnd(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    polygon(cr, {{0.15, 0.1}, {0.85, 0.5}, {0.15, 0.9}}, w, h);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
}

void numbered(cairo_t* cr, double w, double h, int colour, int number) {
    // On a 64 by 64 cell the radius is 26.88, which leaves about 5 units around the disc for its
    // shadow.
    const double r = std::min(w, h) * 0.42;
    discTile(cr, w / 2, h / 2, r, shade(colour, 0), 2);
    text(cr, std::to_string(number), w / 2, h / 2, r * 1.1, hex(0xffffff));
}

// A seat's house: a rounded square (tinted by the game) with a lighter inner field.
void house(cairo_t* cr, double w, double h) {
    tile(
        cr, [&](cairo_t* c) { roundedRect(c, 6, 6, w - 12, h - 12, 28); }, hex(0xffffff), 6, h - 6,
        6);
    cairo_new_path(cr);
    // The inner field spans 16% to 84% of the house, 32 to 168 on a 200 unit picture.
    roundedRect(cr, w * 0.16, h * 0.16, w * 0.68, h * 0.68, 20);
    setColor(cr, hex(0xffffff, 0.85f));
    cairo_fill(cr);
}

void slot(cairo_t* cr, double w, double h) {
    const double r = std::min(w, h) * 0.4;
    circle(cr, w / 2, h / 2, r);
    setColor(cr, hex(0xffffff));
    // The path is preserved so that the faint outline below follows the same circle.
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x000000, 0.12f));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

}  // namespace

void addBoardPictures(PictureCatalog& catalog) {
    for (int style = 0; style < 2; ++style) {
        // Names count from 1 while the code counts from 0: style 0 becomes "board/style1".
        const std::string n = std::to_string(style + 1);
        catalog.add("board/style" + n, 700, 700,
                    [style](cairo_t* cr, double w, double h) { board(cr, w, h, style); });
        catalog.add("board/bg/style" + n, 720, 720,
                    [style](cairo_t* cr, double w, double h) { backdrop(cr, w, h, style); });
        catalog.add("board/frame/style" + n, 720, 720,
                    [style](cairo_t* cr, double w, double h) { frame(cr, w, h, style); });
    }
    catalog.add("cell/plain", 64, 64, cell);
    catalog.add("cell/star", 64, 64, starCell);
    catalog.add("cell/arrow", 64, 64, arrow);
    catalog.add("cell/arrow_end", 64, 64, arrowEnd);
    catalog.add("house/base", 200, 200, house);
    catalog.add("house/slot", 56, 56, slot);
    // Numbered lane ends of the four Aeroplane seats.
    for (int c = 0; c < 4; ++c)
        for (int n = 1; n <= 6; ++n)
            catalog.add("cell/end/" + std::to_string(c) + "/" + std::to_string(n), 64, 64,
                        [c, n](cairo_t* cr, double w, double h) { numbered(cr, w, h, c, n); });
}

}  // namespace ludo_assets
