/*
 * Draws the controls of the menu: cards, buttons, setup tiles, seat badges, switches and small
 * marks. Helpers take a base colour or an on/off flag, and addMenuPictures binds these in lambdas
 * to make the variants. Most bodies stop short of the bottom edge, which leaves room for the
 * shadow or lip beneath them.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "tools/ludo-assets/pictures/Painter.h"
#include "tools/ludo-assets/pictures/PictureCatalog.h"

namespace ludo_assets {

namespace {

using namespace paint;

// White shapes the menu tints with its image colours: a flat fill, a card and a button.
void flat(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
}

void card(cairo_t* cr, double w, double h) {
    // The body ends at h - 8. The shadow is shifted down by 3 and spreads 5 more, so it ends
    // exactly at the picture's edge.
    auto shape = [&](cairo_t* c) { roundedRect(c, 6, 6, w - 12, h - 14, 18); };
    softShadow(cr, shape, 3, 5, 0.28);
    cairo_new_path(cr);
    shape(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
}

void whiteButton(cairo_t* cr, double w, double h) {
    auto shape = [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 14, (h - 14) * 0.4); };
    cairo_save(cr);
    // The same shape is first drawn 6 units lower in grey. The white face then covers all but a
    // strip along the bottom, which reads as the button's thickness: at a height of 84 the face
    // spans 4 to 74 and the grey 10 to 80.
    cairo_translate(cr, 0, 6);
    cairo_new_path(cr);
    shape(cr);
    setColor(cr, hex(0xa0a0a0));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    shape(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    cairo_new_path(cr);
    roundedRect(cr, 16, 9, w - 32, (h - 14) * 0.36, (h - 14) * 0.18);
    setColor(cr, hex(0xffffff, 0.5f));
    cairo_fill(cr);
}

// A setup button's backdrop: a coloured tile with a lighter inner frame.
void setupTile(cairo_t* cr, double w, double h, eng::Color base) {
    auto shape = [&](cairo_t* c) { roundedRect(c, 5, 5, w - 10, h - 14, 22); };
    // The limits 5 and h - 9 are the top and bottom of the shape, whose height is h - 14.
    tile(cr, shape, base, 5, h - 9, 5);
    cairo_new_path(cr);
    roundedRect(cr, 12, 12, w - 24, h - 28, 16);
    setColor(cr, hex(0xffffff, 0.35f));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The seat-count badge: the number of seats on a disc in the rule set's colour.
void seatBadge(cairo_t* cr, double w, double h, eng::Color base, int seats) {
    const double r = std::min(w, h) * 0.44;
    discTile(cr, w / 2, h / 2, r, base, 3);
    // The number sits a little above the centre to make room for the heads.
    text(cr, std::to_string(seats), w / 2, h / 2 - r * 0.08, r * 1.05, hex(0xffffff));
    // One small head per seat along the bottom of the disc.
    const double step = r * 0.26;
    for (int i = 0; i < seats; ++i) {
        // Centres the row for odd and even counts: four seats lie at -1.5, -0.5, 0.5 and 1.5
        // steps. On a 70 unit badge the outer heads of six seats reach 30.7 from the centre and
        // the disc's radius is 30.8, so a seventh would stick out.
        const double cx = w / 2 + (i - (seats - 1) / 2.0) * step;
        circle(cr, cx, h / 2 + r * 0.62, step * 0.38);
        setColor(cr, hex(0xffffff, 0.85f));
        cairo_fill(cr);
    }
}

void pill(cairo_t* cr, double w, double h, eng::Color base) {
    // A radius of half the body's height makes the ends full half circles.
    tile(
        cr, [&](cairo_t* c) { roundedRect(c, 3, 3, w - 6, h - 8, (h - 8) / 2); }, base, 3, h - 5,
        3);
}

void toggleSwitch(cairo_t* cr, double w, double h, bool on) {
    const eng::Color track = on ? hex(0x43a047) : hex(0x9e9e9e);
    const double r = (h - 8) / 2;
    tile(
        cr, [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 8, r); }, track, 4, h - 4, 3);
    // The knob shares its centre with the rounded end of the track. At 120 by 60, r is 26, so the
    // knob sits at 90 when on and 30 when off, with a rim of 4 units around it.
    const double cx = on ? w - 4 - r : 4 + r;
    discTile(cr, cx, h / 2, r - 4, hex(0xffffff), 2);
}

// A token-count choice: a green button when chosen, a pale one otherwise.
void choice(cairo_t* cr, double w, double h, bool on) {
    auto shape = [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 14, (h - 14) * 0.4); };
    // The two states differ only in colour, so the shape does not jump when the choice changes.
    tile(cr, shape, on ? hex(0x43a047) : hex(0x90a4ae), 4, h - 10, 4);
}

void checkMark(cairo_t* cr, double w, double h) {
    const double r = std::min(w, h) * 0.44;
    discTile(cr, w / 2, h / 2, r, hex(0x43a047), 2);
    cairo_new_path(cr);
    // The three points are the left tip, the low corner and the right tip. Round caps and joins
    // soften the thick stroke.
    cairo_move_to(cr, w * 0.3, h * 0.52);
    cairo_line_to(cr, w * 0.45, h * 0.66);
    cairo_line_to(cr, w * 0.72, h * 0.36);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, w * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void lock(cairo_t* cr, double w, double h) {
    discTile(cr, w / 2, h / 2, std::min(w, h) * 0.46, hex(0x263238, 0.85f), 2);
    cairo_new_path(cr);
    // The upper half circle is the shackle. Its ends stop at h * 0.42, the top of the body, which
    // is drawn afterwards and covers them.
    cairo_arc(cr, w / 2, h * 0.42, w * 0.14, std::numbers::pi, 2 * std::numbers::pi);
    setColor(cr, hex(0xffd54f));
    cairo_set_line_width(cr, w * 0.07);
    cairo_stroke(cr);
    cairo_new_path(cr);
    roundedRect(cr, w * 0.3, h * 0.42, w * 0.4, h * 0.3, w * 0.05);
    // The body takes the yellow still set from the shackle.
    cairo_fill(cr);
}

}  // namespace

void addMenuPictures(PictureCatalog& catalog) {
    catalog.add("menu/flat", 16, 16, flat);
    catalog.add("menu/card", 400, 400, card);
    catalog.add("menu/button", 240, 84, whiteButton);
    const unsigned setupColours[] = {0x43a047, 0x1e88e5, 0x8e24aa};
    for (int n = 1; n <= 3; ++n)
        catalog.add("menu/setup_" + std::to_string(n), 210, 140,
                    [c = setupColours[n - 1]](cairo_t* cr, double w, double h) {
                        setupTile(cr, w, h, hex(c));
                    });
    const std::pair<const char*, unsigned> rules[] = {
        {"INDIA", 0xe53935}, {"CHINA", 0x1e88e5}, {"GERMANY", 0xfb8c00}};
    // Three rule sets with 2 to 6 seats each give fifteen badges, such as "menu/seats_INDIA_4".
    for (const auto& [rule, colour] : rules)
        for (int seats = 2; seats <= 6; ++seats)
            catalog.add("menu/seats_" + std::string(rule) + "_" + std::to_string(seats), 70, 70,
                        [colour, seats](cairo_t* cr, double w, double h) {
                            seatBadge(cr, w, h, hex(colour), seats);
                        });
    catalog.add("menu/label_play", 160, 48,
                [](cairo_t* cr, double w, double h) { pill(cr, w, h, hex(0x43a047)); });
    catalog.add("menu/label_continue", 160, 48,
                [](cairo_t* cr, double w, double h) { pill(cr, w, h, hex(0xfb8c00)); });
    catalog.add("menu/switch_on", 120, 60,
                [](cairo_t* cr, double w, double h) { toggleSwitch(cr, w, h, true); });
    catalog.add("menu/switch_off", 120, 60,
                [](cairo_t* cr, double w, double h) { toggleSwitch(cr, w, h, false); });
    catalog.add("menu/toggle_on", 180, 90,
                [](cairo_t* cr, double w, double h) { choice(cr, w, h, true); });
    catalog.add("menu/toggle_off", 180, 90,
                [](cairo_t* cr, double w, double h) { choice(cr, w, h, false); });
    catalog.add("menu/mark", 40, 40, checkMark);
    catalog.add("menu/lock", 60, 60, lock);
}

}  // namespace ludo_assets
