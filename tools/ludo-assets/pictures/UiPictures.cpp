/*
 * Draws the interface pictures: buttons, panels, frames, medals, the logo and the round icons.
 * Most helpers define their outline once as a lambda and hand it to the paint helpers, so shadow,
 * face and clip follow the same edge. Insets around the outlines leave room for shadows and thick
 * lines inside the picture. Buttons and icons come from tables of names and colours, so another
 * one is a new table row.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "tools/ludo-assets/pictures/Painter.h"
#include "tools/ludo-assets/pictures/PictureCatalog.h"

namespace ludo_assets {

namespace {

using namespace paint;

void button(cairo_t* cr, double w, double h, eng::Color base) {
    // The corner radius is half the face's height, which gives round ends. At a height of 84 the
    // face spans 4 to 76.
    auto shape = [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 12, (h - 12) / 2); };
    // A darker lip under the face makes it read as pressable.
    cairo_save(cr);
    // The same outline 5 lower ends at 81, so a dark strip 5 high stays visible once the face is
    // painted over it.
    cairo_translate(cr, 0, 5);
    cairo_new_path(cr);
    shape(cr);
    setColor(cr, darker(base, 0.3));
    cairo_fill(cr);
    cairo_restore(cr);
    tile(cr, shape, base, 4, h - 8, 4);
    cairo_new_path(cr);
    // The gloss is 0.38 of the face's height and its radius half of that, so it has round ends
    // too.
    roundedRect(cr, 14, 8, w - 28, (h - 12) * 0.38, (h - 12) * 0.19);
    setColor(cr, hex(0xffffff, 0.22f));
    cairo_fill(cr);
}

void panel(cairo_t* cr, double w, double h) {
    auto shape = [&](cairo_t* c) { roundedRect(c, 12, 12, w - 24, h - 24, 36); };
    tile(cr, shape, hex(0xffffff), 12, h - 12, 12);
    cairo_save(cr);
    // The header below is a plain rectangle; clipping it to the panel's outline rounds its upper
    // corners and keeps it out of the margin. It shows from 12 to 110.
    shape(cr);
    cairo_clip(cr);
    fillVertical(
        cr, [&](cairo_t* c) { cairo_rectangle(c, 0, 0, w, 110); }, hex(0x5c6bc0), hex(0x3949ab), 0,
        110);
    cairo_restore(cr);
}

void seat(cairo_t* cr, double w, double h) {
    auto shape = [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 8, 22); };
    softShadow(cr, shape, 3, 4, 0.3);
    cairo_new_path(cr);
    shape(cr);
    setColor(cr, hex(0x141c3a, 0.72f));
    // The path is kept, so the thin light border follows the edge of the translucent fill.
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xffffff, 0.25f));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The countdown ring, white so it can be tinted; the game fills it radially.
void ring(cairo_t* cr, double w, double h) {
    // At 100 by 100 the radius is 44, and the 8-wide line covers 40 to 48, inside the edge at 50.
    const double r = std::min(w, h) / 2 - 6;
    // cairo_arc would otherwise join the ring to an earlier point with a line.
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * std::numbers::pi);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

void avatarFrame(cairo_t* cr, double w, double h) {
    const double r = std::min(w, h) / 2 - 4;
    softShadow(
        cr, [&](cairo_t* c) { circle(c, w / 2, h / 2, r); }, 2, 3, 0.3);
    cairo_new_path(cr);
    // At 96 the line covers radii 39.5 to 44.5, leaving 3.5 to the edge for the shadow.
    circle(cr, w / 2, h / 2, r - 2);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void bubble(cairo_t* cr, double w, double h) {
    auto shape = [&](cairo_t* c) {
        // Body and tail form one outline, so both share the face's colouring and shadow. At a
        // height of 96 the body ends at 76 and the tail's tip is at 92.
        roundedRect(c, 4, 4, w - 8, h - 24, 24);
        cairo_move_to(c, w * 0.3, h - 21);
        cairo_line_to(c, w * 0.36, h - 4);
        cairo_line_to(c, w * 0.46, h - 21);
        cairo_close_path(c);
    };
    tile(cr, shape, hex(0xffffff), 4, h - 4, 3);
}

void logo(cairo_t* cr, double w, double h) {
    const eng::Color colours[] = {hex(0xe53935), hex(0xfdd835), hex(0x1e88e5), hex(0x43a047)};
    const char* letters[] = {"L", "U", "D", "O"};
    // Four tiles of 0.92 step each, with 0.08 step between them: at 520 the step is about 118 and
    // the gap about 9.5. The factor 4.4 leaves a margin at both ends.
    const double step = w / 4.4;
    for (int i = 0; i < 4; ++i) {
        // i - 1.5 centres the four letters on the picture, and odd and even ones sit 6 below and 6
        // above the middle.
        const double cx = w / 2 + (i - 1.5) * step, cy = h / 2 + (i % 2 ? 6 : -6);
        const double r = step * 0.46;
        tile(
            cr, [&](cairo_t* c) { roundedRect(c, cx - r, cy - r, 2 * r, 2 * r, r * 0.35); },
            colours[i], cy - r, cy + r, 6);
        text(cr, letters[i], cx, cy, r * 1.3, hex(0xffffff));
    }
}

void medal(cairo_t* cr, double w, double h, int rank) {
    const eng::Color metals[] = {hex(0xffc107), hex(0xb0bec5), hex(0xd7894a), hex(0x90a4ae)};
    // Rank 1 takes entry 0. Ranks outside 1 to 4 use the nearest end of the table but still show
    // their own number.
    const eng::Color metal = metals[std::clamp(rank - 1, 0, 3)];
    cairo_new_path(cr);
    // The ribbon is drawn first, as its point belongs behind the disc: at 80 by 100 it reaches
    // down to 45 while the disc starts at about 35.
    cairo_move_to(cr, w * 0.3, 0);
    cairo_line_to(cr, w * 0.5, h * 0.45);
    cairo_line_to(cr, w * 0.7, 0);
    setColor(cr, hex(0xe53935));
    cairo_set_line_width(cr, w * 0.16);
    cairo_stroke(cr);
    const double r = w * 0.38, cy = h - r - 4;
    discTile(cr, w / 2, cy, r, metal, 3);
    circle(cr, w / 2, cy, r * 0.78);
    setColor(cr, lighter(metal, 0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    text(cr, std::to_string(rank), w / 2, cy, r * 1.0, darker(metal, 0.5));
}

void coin(cairo_t* cr, double w, double h) {
    const double r = std::min(w, h) * 0.42;
    discTile(cr, w / 2, h / 2, r, hex(0xffc107), 2);
    circle(cr, w / 2, h / 2, r * 0.74);
    setColor(cr, hex(0xffe082));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    star(cr, w / 2, h / 2 + 1, r * 0.45, r * 0.2);
    setColor(cr, hex(0xff8f00));
    cairo_fill(cr);
}

void gem(cairo_t* cr, double w, double h) {
    auto shape = [&](cairo_t* c) {
        polygon(c, {{0.28, 0.22}, {0.72, 0.22}, {0.9, 0.42}, {0.5, 0.86}, {0.1, 0.42}}, w, h);
    };
    tile(cr, shape, hex(0x26c6da), h * 0.22, h * 0.86, 2);
    // The facet lines start and end on the outline's corners, so the fractions 0.1, 0.9, 0.42 and
    // 0.86 must change together with the polygon above.
    cairo_move_to(cr, w * 0.1, h * 0.42);
    cairo_line_to(cr, w * 0.9, h * 0.42);
    cairo_move_to(cr, w * 0.36, h * 0.42);
    cairo_line_to(cr, w * 0.5, h * 0.86);
    cairo_line_to(cr, w * 0.64, h * 0.42);
    setColor(cr, hex(0xffffff, 0.6f));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A round icon: a coloured disc with a white symbol from DejaVu Sans.
void glyphIcon(cairo_t* cr, double w, double h, eng::Color disc, const char* glyph, double scale) {
    // The glyph's size follows the disc's radius: at 64 the radius is 28.2, so a scale of 1.3
    // gives a size of about 36.6.
    const double r = std::min(w, h) * 0.44;
    discTile(cr, w / 2, h / 2, r, disc, 3);
    text(cr, glyph, w / 2, h / 2, r * scale, hex(0xffffff));
}

}  // namespace

void addUiPictures(PictureCatalog& catalog) {
    const std::pair<const char*, unsigned> buttons[] = {{"green", 0x43a047},  {"blue", 0x1e88e5},
                                                        {"red", 0xe53935},    {"yellow", 0xfbc02d},
                                                        {"purple", 0x8e24aa}, {"grey", 0x78909c}};
    // The colour is copied into the drawing because this table is local and gone when the picture
    // is rendered.
    for (const auto& [name, rgb] : buttons)
        catalog.add(std::string("ui/button/") + name, 240, 84,
                    [rgb](cairo_t* cr, double w, double h) { button(cr, w, h, hex(rgb)); });
    // A plain square for flat tinted areas (shades, bars); the image's colour is the colour.
    catalog.add("ui/white", 16, 16, [](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    });
    // These helpers already have the catalog's signature and go in without a wrapper.
    catalog.add("ui/panel", 600, 760, panel);
    catalog.add("ui/seat", 220, 120, seat);
    catalog.add("ui/ring", 100, 100, ring);
    catalog.add("ui/avatar_frame", 96, 96, avatarFrame);
    catalog.add("ui/bubble", 200, 96, bubble);
    catalog.add("ui/logo", 520, 200, logo);
    // Starts at 1, since the number is both the name and the text on the medal.
    for (int rank = 1; rank <= 4; ++rank)
        catalog.add("Medal/" + std::to_string(rank), 80, 100,
                    [rank](cairo_t* cr, double w, double h) { medal(cr, w, h, rank); });
    catalog.add("icon/coin", 64, 64, coin);
    catalog.add("icon/gem", 64, 64, gem);
    // The pointers refer to string literals, which last for the whole program, so a copied row
    // stays valid after this function returns.
    struct Glyph {
        const char* name;
        unsigned disc;
        const char* glyph;
        double scale;
    };
    // The scale evens out glyphs of different size in the font; the pair of triangles for speed
    // gets 0.6 so both fit on the disc. sound_on and sound_off share a glyph and differ in the
    // disc's colour alone.
    const Glyph glyphs[] = {
        {"settings", 0x5c6bc0, "\u2699", 1.3},    {"back", 0x5c6bc0, "\u276E", 1.0},
        {"close", 0xe53935, "\u2715", 1.0},       {"sound_on", 0x43a047, "\u266B", 1.2},
        {"sound_off", 0x78909c, "\u266B", 1.2},   {"music", 0x8e24aa, "\u266A", 1.2},
        {"chat", 0x1e88e5, "\u2026", 1.2},        {"emoji", 0xfbc02d, "\u263A", 1.4},
        {"speed", 0xfb8c00, "\u25B6\u25B6", 0.6}, {"share", 0x00897b, "\u21AA", 1.1},
        {"gift", 0xe53935, "\u2665", 1.1},        {"spin", 0x8e24aa, "\u2738", 1.3},
        {"star", 0xfbc02d, "\u2605", 1.2},        {"home", 0x1e88e5, "\u2302", 1.3},
        {"play", 0x43a047, "\u25B6", 1.0},        {"vibration", 0x546e7a, "\u224B", 1.2},
        {"history", 0x6d4c41, "\u21BA", 1.3},     {"profile", 0x3949ab, "\u263B", 1.3},
        {"no_ads", 0xd81b60, "\u2298", 1.3},      {"trophy", 0xffa000, "\u2655", 1.3},
        {"plus", 0x43a047, "\u271A", 1.0},        {"friends", 0x00acc1, "\u2689", 1.2},
    };
    for (const Glyph& g : glyphs)
        catalog.add(std::string("icon/") + g.name, 64, 64, [g](cairo_t* cr, double w, double h) {
            glyphIcon(cr, w, h, hex(g.disc), g.glyph, g.scale);
        });
}

}  // namespace ludo_assets
