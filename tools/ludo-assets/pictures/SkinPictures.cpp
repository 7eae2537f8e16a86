/*
 * Draws the board pieces of three skins, the two board backgrounds and the full-screen
 * backgrounds. A piece is a rounded tile in a base colour picked from skin and seat, with the
 * skin's texture clipped to its outline. Drawings scale with the size the catalog passes back,
 * apart from fixed insets, corner radii and line widths. A colour index equal to kSeatColours
 * stands for a piece that belongs to no seat.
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

enum class Skin { Wood, Candy, Vegetable };

// The result becomes part of the catalog names, as in skin/wood/table/0, so changing a string
// renames the pictures.
const char* skinName(Skin skin) {
    switch (skin) {
        case Skin::Wood:
            return "wood";
        case Skin::Candy:
            return "candy";
        // Stands for Vegetable and also gives the function a return on every path.
        default:
            return "vegetable";
    }
}

// The skin's surface pattern over the current clip: grain, stripes or seeds.
void texture(cairo_t* cr, Skin skin, double w, double h, eng::Color base) {
    // Patterns run past the w by h area on purpose, so the caller must have set a clip.
    switch (skin) {
        case Skin::Wood:
            // Lines start a full height above and end a full height below the area, so the bends
            // leave no bare strip at the top or bottom.
            for (double y = -h; y < 2 * h; y += h / 9) {
                cairo_new_path(cr);
                cairo_move_to(cr, 0, y);
                cairo_curve_to(cr, w * 0.3, y + h * 0.05, w * 0.6, y - h * 0.05, w, y + h * 0.02);
                setColor(cr, darker(base, 0.25).withAlpha(0.35f));
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
            }
            break;
        case Skin::Candy:
            // Stripes are w/10 wide and w/5 apart, covering half the surface. Their lower end is
            // shifted right by h, a 45° slant, so the loop starts at -h to reach the lower left
            // corner. w must be above zero, or x would not advance.
            for (double x = -h; x < w + h; x += w / 5) {
                cairo_new_path(cr);
                cairo_move_to(cr, x, 0);
                cairo_line_to(cr, x + w / 10, 0);
                cairo_line_to(cr, x + w / 10 + h, h);
                cairo_line_to(cr, x + h, h);
                cairo_close_path(cr);
                setColor(cr, hex(0xffffff, 0.35f));
                cairo_fill(cr);
            }
            break;
        case Skin::Vegetable:
            for (int i = 0; i < 9; ++i) {
                // A 3 by 3 grid: i = 5 is column 2, row 1, at 0.85 w and 0.5 h.
                const double x = w * (0.15 + 0.35 * (i % 3)), y = h * (0.2 + 0.3 * (i / 3));
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, i * 0.7);
                cairo_scale(cr, w * 0.05, w * 0.025);
                circle(cr, 0, 0, 1);
                // Restoring undoes the turn and the stretch but not the path, which Cairo keeps
                // outside the saved state; the fill below still gets the ellipse.
                cairo_restore(cr);
                setColor(cr, lighter(base, 0.5).withAlpha(0.6f));
                cairo_fill(cr);
            }
            break;
    }
}

eng::Color skinBase(Skin skin, int colour) {
    const eng::Color seat = shade(colour, 0);
    switch (skin) {
        case Skin::Wood:
            // Wood is tinted 35% towards the seat's colour; for the index kSeatColours the weight
            // is 0, which leaves plain wood.
            return mix(hex(0xc58b4e), seat, colour < kSeatColours ? 0.35 : 0);
        case Skin::Candy:
            return lighter(seat, 0.25);
        default:
            return mix(seat, hex(0x7cb342), 0.15);
    }
}

void piece(cairo_t* cr, double w, double h, Skin skin, int colour, double radius) {
    const eng::Color base = skinBase(skin, colour);
    auto shape = [&](cairo_t* c) { roundedRect(c, 3, 3, w - 6, h - 6, radius); };
    tile(cr, shape, base, 3, h - 3, 2);
    // A Cairo clip can only shrink, so the save and restore around it are what lift it again for
    // later drawing.
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    texture(cr, skin, w, h, base);
    cairo_restore(cr);
}

// Wood track corners: a quarter ring per piece, turned by its index.
void curve(cairo_t* cr, double w, double h, int index) {
    const eng::Color base = hex(0xc58b4e);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Index 1 turns by 45°, index 2 by 90°. Turning after moving the origin to the middle makes
    // the piece spin in place.
    cairo_rotate(cr, index * std::numbers::pi / 4);
    const double r = std::min(w, h) * 0.45;
    auto shape = [r](cairo_t* c) {
        // Without a new sub-path, cairo_arc would draw a line from the last current point to the
        // start of the arc.
        cairo_new_sub_path(c);
        // The ring's centre is at (-r, r), with inner radius r and outer radius 2r, so the quarter
        // band fits the square from -r to r. The second arc runs backwards to close the band.
        cairo_arc(c, -r, r, 2 * r, -std::numbers::pi / 2, 0);
        cairo_arc_negative(c, -r, r, r, 0, -std::numbers::pi / 2);
        cairo_close_path(c);
    };
    tile(cr, shape, base, -r, r, 2);
    cairo_restore(cr);
}

void screenBackground(cairo_t* cr, double w, double h, eng::Color top, eng::Color bottom,
                      int dots) {
    fillVertical(
        cr, [&](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, top, bottom, 0, h);
    // Large soft circles for depth.
    for (int i = 0; i < dots; ++i) {
        // fmod wraps the steps back into 0 to 1, which scatters the circles the same way on each
        // run: i = 3 gives 1.28, so 0.28 of the width.
        const double x = w * std::fmod(0.17 + i * 0.37, 1.0),
                     y = h * std::fmod(0.11 + i * 0.29, 1.0);
        circle(cr, x, y, w * (0.08 + 0.05 * (i % 3)));
        setColor(cr, hex(0xffffff, 0.05f));
        cairo_fill(cr);
    }
}

}  // namespace

void addSkinPictures(PictureCatalog& catalog) {
    for (Skin skin : {Skin::Wood, Skin::Candy, Skin::Vegetable}) {
        const std::string prefix = std::string("skin/") + skinName(skin) + "/";
        // Runs one past the seats, so table cells also get a picture for no seat; houses and slots
        // below exist for seats only.
        for (int c = 0; c <= kSeatColours; ++c)
            catalog.add(
                prefix + "table/" + std::to_string(c), 64, 64,
                [skin, c](cairo_t* cr, double w, double h) { piece(cr, w, h, skin, c, 10); });
        for (int c = 0; c < kSeatColours; ++c) {
            catalog.add(
                prefix + "house/" + std::to_string(c), 200, 200,
                [skin, c](cairo_t* cr, double w, double h) { piece(cr, w, h, skin, c, 28); });
            catalog.add(
                prefix + "slot/" + std::to_string(c), 56, 56,
                [skin, c](cairo_t* cr, double w, double h) { piece(cr, w, h, skin, c, 28); });
        }
    }
    // Eight turns of 45° make the full circle.
    for (int k = 0; k < 8; ++k)
        catalog.add("skin/wood/curve/" + std::to_string(k), 128, 128,
                    [k](cairo_t* cr, double w, double h) { curve(cr, w, h, k); });
    for (int c = 0; c <= kSeatColours; ++c)
        catalog.add("skin/wood/arrowend/" + std::to_string(c), 64, 64,
                    [c](cairo_t* cr, double w, double h) { piece(cr, w, h, Skin::Wood, c, 6); });
    // This set is fixed at four colours and does not follow kSeatColours.
    for (int c = 0; c < 4; ++c)
        catalog.add("skin/wood/arrowend4/" + std::to_string(c), 55, 100,
                    [c](cairo_t* cr, double w, double h) { piece(cr, w, h, Skin::Wood, c, 6); });
    catalog.add("skin/board_bg/0", 720, 720, [](cairo_t* cr, double w, double h) {
        fillVertical(
            cr, [&](cairo_t* c) { roundedRect(c, 0, 0, w, h, 44); }, hex(0xf3ead2), hex(0xe2d3ae),
            0, h);
    });
    // Passing kSeatColours gives untinted wood.
    catalog.add("skin/board_bg/1", 720, 720, [](cairo_t* cr, double w, double h) {
        piece(cr, w, h, Skin::Wood, kSeatColours, 44);
    });
    catalog.add("bg/day", 720, 1280, [](cairo_t* cr, double w, double h) {
        screenBackground(cr, w, h, hex(0x4fc3f7), hex(0x1e88e5), 7);
    });
    catalog.add("bg/night", 720, 1280, [](cairo_t* cr, double w, double h) {
        screenBackground(cr, w, h, hex(0x283593), hex(0x0d1137), 7);
    });
    catalog.add("skin/wood/bg", 720, 1280, [](cairo_t* cr, double w, double h) {
        screenBackground(cr, w, h, hex(0x8d5a2b), hex(0x4e2e14), 5);
    });
    catalog.add("skin/candy/bg", 720, 1280, [](cairo_t* cr, double w, double h) {
        screenBackground(cr, w, h, hex(0xf8bbd0), hex(0xba68c8), 7);
    });
    catalog.add("skin/vegetable/bg", 720, 1280, [](cairo_t* cr, double w, double h) {
        screenBackground(cr, w, h, hex(0xaed581), hex(0x388e3c), 7);
    });
}

}  // namespace ludo_assets
