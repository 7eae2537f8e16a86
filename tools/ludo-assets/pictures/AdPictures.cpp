/*
 * Holds the table of advertisement pictures and draws them with Cairo. addAdPictures registers one
 * callback per table entry; when the catalog runs it, draw paints the background and frame, picks
 * a wide or tall layout from the proportions, and places the emblem, two lines of text and the
 * action pill. Coordinates are in the ad's own units, with scaling applied by the callback before
 * draw starts. The helpers leave their colour, font and line width behind on the context, except
 * emblem, which restores it, so each step sets the colour it needs.
 */
#include "tools/ludo-assets/pictures/AdPictures.h"

#include <algorithm>
#include <cmath>

#include "tools/ludo-assets/pictures/Painter.h"
#include "tools/ludo-assets/pictures/PictureCatalog.h"

namespace ludo_assets {

namespace {

using Emblem = AdPicture::Emblem;
using paint::circle;
using paint::roundedRect;

constexpr double kPi = 3.14159265358979323846;

void color(cairo_t* cr, std::uint32_t rgb, double alpha = 1) {
    paint::setColor(cr, paint::hex(rgb, static_cast<float>(alpha)));
}

// Text centred on (cx, baseline), bold, shrunk until it fits the width.
void centredText(cairo_t* cr, const std::string& text, double cx, double baseline, double size,
                 double maxWidth) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_text_extents_t extents;
    // Each pass shrinks by 8%, and the loop gives up below 8, where text may still exceed the
    // width. The extents kept are those of the final size, so the centring below matches what is
    // drawn.
    for (;; size *= 0.92) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &extents);
        if (extents.x_advance <= maxWidth || size < 8) break;
    }
    cairo_move_to(cr, cx - extents.x_advance / 2, baseline);
    cairo_show_text(cr, text.c_str());
}

constexpr int kBannerWidth = 720;
constexpr int kBannerHeight = 112;
constexpr int kCardWidth = 600;
constexpr int kCardHeight = 1000;
// The feature's emblem in a square of side s centred on (cx, cy).
void emblem(cairo_t* cr, Emblem kind, double cx, double cy, double s) {
    const double r = s / 2;
    // Keeps the line width and colours set here from reaching the caller.
    cairo_save(cr);
    // The line grows with the emblem but stays at least 2: a card's 300 gives 7.5, while a
    // banner's 78.4 would give 1.96 and gets 2.
    cairo_set_line_width(cr, std::max(2.0, s / 40));
    switch (kind) {
        case Emblem::Wheel: {
            const std::uint32_t sectors[] = {0xf2c14e, 0xe4572e, 0x29335c, 0x4cb944, 0xa846a0};
            for (int i = 0; i < 5; ++i) {
                // Starting at the centre makes the arc draw one radius, and closing the path draws
                // the other. Each sector spans 72 degrees, the first running clockwise from
                // straight up, because y points down and the start is shifted by a quarter turn.
                cairo_move_to(cr, cx, cy);
                cairo_arc(cr, cx, cy, r, i * 2 * kPi / 5 - kPi / 2,
                          (i + 1) * 2 * kPi / 5 - kPi / 2);
                cairo_close_path(cr);
                color(cr, sectors[i]);
                cairo_fill(cr);
            }
            cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
            color(cr, 0xffffff);
            cairo_stroke(cr);
            // The hub is filled with the white still set from the rim.
            cairo_arc(cr, cx, cy, r * 0.15, 0, 2 * kPi);
            cairo_fill(cr);
            // A pointer aimed downwards: its base lies 5% of the radius above the rim and its tip
            // reaches in to 0.7 of the radius, so the wheel extends slightly beyond its square.
            cairo_move_to(cr, cx - r * 0.15, cy - r - r * 0.05);
            cairo_line_to(cr, cx + r * 0.15, cy - r - r * 0.05);
            cairo_line_to(cr, cx, cy - r * 0.7);
            cairo_close_path(cr);
            color(cr, 0xffffff);
            cairo_fill(cr);
            break;
        }
        case Emblem::Dice: {
            roundedRect(cr, cx - r, cy - r, s, s, s * 0.18);
            color(cr, 0xffffff);
            cairo_fill(cr);
            color(cr, 0xd7263d);
            // The five: four corners and the middle.
            for (const auto& [x, y] :
                 {std::pair{-0.5, -0.5}, std::pair{0.5, -0.5}, std::pair{0.0, 0.0},
                  std::pair{-0.5, 0.5}, std::pair{0.5, 0.5}}) {
                // Filling clears the path, so no line joins one dot to the next. For s = 300 the
                // outer dots sit 75 from the centre on each axis, with radius 27.
                cairo_arc(cr, cx + x * r, cy + y * r, s * 0.09, 0, 2 * kPi);
                cairo_fill(cr);
            }
            break;
        }
        case Emblem::Calendar: {
            // The sheet starts 0.8 r above the centre and is 1.8 r high, so its lower edge meets
            // the bottom of the square.
            roundedRect(cr, cx - r, cy - r * 0.8, s, s * 0.9, s * 0.08);
            color(cr, 0xffffff);
            cairo_fill(cr);
            cairo_rectangle(cr, cx - r, cy - r * 0.8, s, s * 0.22);
            color(cr, 0xe4572e);
            cairo_fill(cr);
            for (int row = 0; row < 2; ++row) {
                for (int col = 0; col < 4; ++col) {
                    // Cells 0.3 r wide at steps of 0.42 r leave gaps of 0.12 r. The four columns
                    // run from -0.8 r to 0.76 r, nearly centred on the sheet.
                    cairo_rectangle(cr, cx - r * 0.8 + col * r * 0.42,
                                    cy - r * 0.15 + row * r * 0.42, r * 0.3, r * 0.3);
                    // A single cell, third in the second row, is picked out in the action pill's
                    // colour.
                    color(cr, row == 1 && col == 2 ? 0xf2c14e : 0x29335c);
                    cairo_fill(cr);
                }
            }
            break;
        }
        case Emblem::Aeroplane: {
            color(cr, 0xffffff);
            // The outline runs from the nose down the right side and back up the left. Every
            // right-hand point has a mirrored one on the left, so a change to one side needs the
            // same change on the other.
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx + r * 0.12, cy - r * 0.1);
            cairo_line_to(cr, cx + r, cy + r * 0.25);
            cairo_line_to(cr, cx + r, cy + r * 0.4);
            cairo_line_to(cr, cx + r * 0.12, cy + r * 0.2);
            cairo_line_to(cr, cx + r * 0.1, cy + r * 0.7);
            cairo_line_to(cr, cx + r * 0.4, cy + r * 0.95);
            cairo_line_to(cr, cx - r * 0.4, cy + r * 0.95);
            cairo_line_to(cr, cx - r * 0.1, cy + r * 0.7);
            cairo_line_to(cr, cx - r * 0.12, cy + r * 0.2);
            cairo_line_to(cr, cx - r, cy + r * 0.4);
            cairo_line_to(cr, cx - r, cy + r * 0.25);
            cairo_line_to(cr, cx - r * 0.12, cy - r * 0.1);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        }
        case Emblem::Globe: {
            cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
            color(cr, 0x2e86ab);
            // The path is kept so that the same circle can be stroked as the rim.
            cairo_fill_preserve(cr);
            color(cr, 0xffffff);
            cairo_stroke(cr);
            cairo_save(cr);
            // The meridian is a circle squeezed to 0.45 of its width. Restoring before the stroke
            // keeps the path but drops the squeeze, so the line has the same thickness all round.
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, 0.45, 1);
            cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
            cairo_restore(cr);
            cairo_stroke(cr);
            for (double y : {-0.5, 0.0, 0.5}) {
                // Half the chord at height y, so the parallels end on the rim: 0.866 r at y = 0.5
                // and the full r at the equator.
                const double half = r * std::sqrt(1 - y * y);
                cairo_move_to(cr, cx - half, cy + y * r);
                cairo_line_to(cr, cx + half, cy + y * r);
            }
            cairo_stroke(cr);
            break;
        }
    }
    cairo_restore(cr);
}

void actionPill(cairo_t* cr, const std::string& text, double cx, double cy, double w, double h) {
    // A radius of half the height makes the ends semicircles, which needs w to be at least h.
    roundedRect(cr, cx - w / 2, cy - h / 2, w, h, h / 2);
    color(cr, 0xf2c14e);
    cairo_fill(cr);
    color(cr, 0x3b1f00);
    // The baseline sits below the middle so that capitals at half the pill's height look
    // vertically centred.
    centredText(cr, text, cx, cy + h * 0.18, h * 0.5, w * 0.85);
}

void draw(cairo_t* cr, const AdPicture& ad) {
    const double w = ad.width;
    const double h = ad.height;
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(gradient, 0, ((ad.top >> 16) & 0xff) / 255.0,
                                     ((ad.top >> 8) & 0xff) / 255.0, (ad.top & 0xff) / 255.0);
    cairo_pattern_add_color_stop_rgb(gradient, 1, ((ad.bottom >> 16) & 0xff) / 255.0,
                                     ((ad.bottom >> 8) & 0xff) / 255.0, (ad.bottom & 0xff) / 255.0);
    // Taken from the shorter side, which gives about 9 on a banner and 48 on a card.
    const double corner = std::min(w, h) * 0.08;
    roundedRect(cr, 0, 0, w, h, corner);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    // The context holds its own reference to the gradient, so this gives up only the one from its
    // creation.
    cairo_pattern_destroy(gradient);
    roundedRect(cr, 3, 3, w - 6, h - 6, corner);
    color(cr, 0xffffff, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    // Chosen by shape alone: a 720 by 112 banner passes since 112 < 240, while a 600 by 1000 card
    // fails since 1000 > 200.
    const bool banner = h < w / 3;
    if (banner) {
        emblem(cr, ad.emblem, h * 0.6, h / 2, h * 0.7);
        color(cr, 0xffffff);
        // At width 720 the text may span 158 to 518, between the emblem, which ends near 106, and
        // the pill, which starts at 540. Moving one of them means checking the others.
        centredText(cr, ad.headline, w * 0.47, h * 0.47, h * 0.3, w * 0.5);
        color(cr, 0xffffff, 0.85);
        centredText(cr, ad.line, w * 0.47, h * 0.8, h * 0.18, w * 0.5);
        actionPill(cr, ad.action, w * 0.85, h / 2, w * 0.2, h * 0.5);
        return;
    }
    // Behind the emblem, a soft halo.
    cairo_arc(cr, w / 2, h * 0.36, w * 0.36, 0, 2 * kPi);
    color(cr, 0xffffff, 0.12);
    cairo_fill(cr);
    // On a 600 by 1000 card the emblem covers 210 to 510 from the top, the text baselines lie at
    // 680 and 750, and the pill runs from 820 to 900.
    emblem(cr, ad.emblem, w / 2, h * 0.36, w * 0.5);
    color(cr, 0xffffff);
    centredText(cr, ad.headline, w / 2, h * 0.68, w * 0.09, w * 0.88);
    color(cr, 0xffffff, 0.85);
    centredText(cr, ad.line, w / 2, h * 0.75, w * 0.045, w * 0.88);
    actionPill(cr, ad.action, w / 2, h * 0.86, w * 0.56, h * 0.08);
}

}  // namespace

const std::vector<AdPicture>& AdPictures() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<AdPicture> pictures = {
        {"ads/banner_spin", kBannerWidth, kBannerHeight, Emblem::Wheel, "Lucky Wheel",
         "Five free spins every day", "SPIN", 0x6a0572, 0x3d0342},
        {"ads/banner_weekly", kBannerWidth, kBannerHeight, Emblem::Calendar, "Weekly Bonus",
         "Chips and gems every day", "CLAIM", 0x1b998b, 0x0d5c53},
        {"ads/card_aeroplane", kCardWidth, kCardHeight, Emblem::Aeroplane, "Aeroplane Chess",
         "Fly all four planes home first", "PLAY NOW", 0x2e86ab, 0x14365c, 0.5},
        {"ads/card_online", kCardWidth, kCardHeight, Emblem::Globe, "Play Online",
         "Invite a friend with a room code", "PLAY NOW", 0x3d5a80, 0x1b263b, 0.5},
        {"ads/video_wheel", kCardWidth, kCardHeight, Emblem::Wheel, "Spin to Win",
         "Gold chips and gems on the lucky wheel", "SPIN NOW", 0x8e2de2, 0x4a00e0, 0.5},
        {"ads/video_dice", kCardWidth, kCardHeight, Emblem::Dice, "Dice Spin",
         "Roll for up to 500 chips", "ROLL NOW", 0xd7263d, 0x6b0f1a, 0.5},
    };
    return pictures;
}

void addAdPictures(PictureCatalog& catalog) {
    for (const AdPicture& ad : AdPictures()) {
        // The catalog gets the scaled size, so a 600 by 1000 card with drawnScale 0.5 is
        // registered as 300 by 500.
        catalog.add(ad.name, ad.width * ad.drawnScale, ad.height * ad.drawnScale,
                    [ad](cairo_t* cr, double, double) {
                        // The callback ignores the size it is handed and scales by the ad's own
                        // factor, which makes draw's full-size coordinates fill the registered
                        // area. Both places must use the same factor.
                        cairo_scale(cr, ad.drawnScale, ad.drawnScale);
                        draw(cr, ad);
                    });
    }
}

}  // namespace ludo_assets
