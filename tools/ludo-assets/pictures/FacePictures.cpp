/*
 * Draws twelve avatars from basic shapes and a set of stickers from the emoji font. avatar picks
 * its colours and hair style from its index alone, so the same index gives the same face.
 * addFacePictures registers both families under names that end in the index, which makes the order
 * of the tables part of the naming.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "tools/ludo-assets/pictures/Painter.h"
#include "tools/ludo-assets/pictures/PictureCatalog.h"

namespace ludo_assets {

namespace {

using namespace paint;

// A friendly round character: skin tone, hair colour and a background per avatar.
void avatar(cairo_t* cr, double w, double h, int k) {
    // backs is indexed by k directly, so k must stay within 0 to 11. The skin and hair tables wrap
    // at 4 and 6, and their pairs repeat only after 12, so no two avatars share both.
    const unsigned backs[] = {0x4fc3f7, 0xaed581, 0xffb74d, 0xf06292, 0x9575cd, 0x4db6ac,
                              0xff8a65, 0x7986cb, 0xdce775, 0x81c784, 0xba68c8, 0x64b5f6};
    const unsigned skins[] = {0xf5d0b0, 0xe0ac80, 0xc68642, 0x8d5524};
    const unsigned hairs[] = {0x3e2723, 0xfbc02d, 0x212121, 0xbf360c, 0x6d4c41, 0x424242};
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
    // A clip can only be narrowed, so the save here and the restore at the end are what lift it
    // again. Inside it the shoulders and background are cut to the disc.
    cairo_save(cr);
    circle(cr, cx, cy, r);
    cairo_clip(cr);
    fillVertical(
        cr, [&](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, lighter(hex(backs[k]), 0.2),
        hex(backs[k]), 0, h);
    const eng::Color skin = hex(skins[k % 4]), hair = hex(hairs[k % 6]);
    // Shoulders.
    circle(cr, cx, h * 1.05, r * 0.75);
    // The clothes take the background colour five places on, wrapped at 12: avatar 9 wears a
    // darker shade of entry 2.
    setColor(cr, darker(hex(backs[(k + 5) % 12]), 0.2));
    cairo_fill(cr);
    // Head, hair, eyes and smile.
    circle(cr, cx, cy - r * 0.05, r * 0.46);
    setColor(cr, skin);
    cairo_fill(cr);
    cairo_new_path(cr);
    // Angles grow clockwise on screen because y points down, so pi to 2 pi passes over the top of
    // the head. Odd avatars get a slightly shorter arc.
    cairo_arc(cr, cx, cy - r * 0.12, r * 0.5, std::numbers::pi * (k % 2 ? 1.05 : 1.0),
              std::numbers::pi * (k % 2 ? 1.95 : 2.0));
    cairo_close_path(cr);
    setColor(cr, hair);
    cairo_fill(cr);
    if (k % 2 == 1) {  // longer hair at the sides
        cairo_rectangle(cr, cx - r * 0.52, cy - r * 0.15, r * 0.14, r * 0.55);
        cairo_rectangle(cr, cx + r * 0.38, cy - r * 0.15, r * 0.14, r * 0.55);
        // Still uses the hair colour set above.
        cairo_fill(cr);
    }
    for (int side : {-1, 1}) {
        circle(cr, cx + side * r * 0.17, cy + r * 0.02, r * 0.055);
        setColor(cr, hex(0x263238));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // From 0.2 pi to 0.8 pi the arc passes below its centre, which gives a smile.
    cairo_arc(cr, cx, cy + r * 0.1, r * 0.2, 0.2 * std::numbers::pi, 0.8 * std::numbers::pi);
    setColor(cr, hex(0x8d3b2f));
    cairo_set_line_width(cr, r * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The chat stickers, in the order the emoji lists of the game index them.
const char* const kEmoji[] = {"\U0001F600", "\U0001F602", "\U0001F60D", "\U0001F60E", "\U0001F622",
                              "\U0001F621", "\U0001F631", "\U0001F44D", "\U0001F44E", "\U0001F44F",
                              "\U0001F64F", "\U0001F389", "\U0001F525", "\U0001F4AA", "\U0001F634",
                              "\U0001F914", "\U0001F61C", "\U0001F607", "\U0001F973", "\U0001F62D",
                              "\U0001F923", "\U0001F624"};

}  // namespace

void addFacePictures(PictureCatalog& catalog) {
    for (int k = 0; k < 12; ++k)
        catalog.add("avatar/" + std::to_string(k), 96, 96,
                    [k](cairo_t* cr, double w, double h) { avatar(cr, w, h, k); });
    for (std::size_t k = 0; k < std::size(kEmoji); ++k)
        catalog.add("emoji/" + std::to_string(k), 96, 96, [k](cairo_t* cr, double w, double h) {
            // emoji throws if the font lacks the glyph, so a missing sticker shows up when it is
            // drawn, not when it is added.
            emoji(cr, kEmoji[k], w / 2, h / 2, std::min(w, h) * 0.9);
        });
}

}  // namespace ludo_assets
