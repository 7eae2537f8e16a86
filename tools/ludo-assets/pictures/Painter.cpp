/*
 * Implements the drawing helpers on top of cairo and the step that turns a drawing into PNG bytes.
 * The outline functions only add to the current path, and the fill and stroke helpers take such an
 * outline as a callable, because they replay it several times. tile combines shadow, gradient and
 * rim, and discTile reuses it for circles. Colour and font changes remain on the context after
 * most helpers, so a caller sets its own before painting. renderPng supplies the context, scaled
 * so that drawings work in logical units.
 */
#include "tools/ludo-assets/pictures/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace ludo_assets {

namespace paint {

void setColor(cairo_t* cr, eng::Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

eng::Color mix(eng::Color a, eng::Color b, double t) {
    return eng::Color::lerp(a, b, t);
}

eng::Color lighter(eng::Color c, double t) {
    // White takes the alpha of c, so only the colour shifts and the transparency stays; darker
    // does the same with black.
    return mix(c, eng::Color{1, 1, 1, c.a}, t);
}

eng::Color darker(eng::Color c, double t) {
    return mix(c, eng::Color{0, 0, 0, c.a}, t);
}

eng::Color hex(unsigned rgb, float alpha) {
    // The channels are cut out of 0xRRGGBB, so 0xd7a94b gives 215, 169 and 75. Alpha is truncated:
    // 0.5 becomes 127.
    return eng::Color::bytes((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff,
                             static_cast<int>(alpha * 255));
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs cross. A 100 by 20 box with a
    // radius of 30 gets 10, which makes it a pill.
    r = std::min({r, w / 2, h / 2});
    const double pi = std::numbers::pi;
    // Starting a new sub-path prevents a stray line from the previous point. The straight sides
    // need no calls, as cairo_arc joins each arc to the one before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points, double w,
             double h) {
    cairo_new_sub_path(cr);
    // With no current point, the first cairo_line_to acts as a move.
    for (auto [x, y] : points) cairo_line_to(cr, x * w, y * h);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, since y points down, and steps 36 degrees, alternating between outer
        // and inner points.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void softShadow(cairo_t* cr, const Shape& shape, double dy, double spread, double alpha) {
    constexpr int kRings = 8;
    cairo_save(cr);
    cairo_translate(cr, 0, dy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Goes from the widest ring to the narrowest. Half of a stroke lies outside the outline, so
    // ring i reaches spread * i / 8 beyond it. The faint layers add up, which makes the shadow
    // densest near the shape.
    for (int i = kRings; i >= 1; --i) {
        cairo_new_path(cr);
        shape(cr);
        cairo_set_source_rgba(cr, 0.05, 0.05, 0.12, alpha / kRings);
        cairo_set_line_width(cr, 2 * spread * i / kRings);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void fillVertical(cairo_t* cr, const Shape& shape, eng::Color top, eng::Color bottom, double y0,
                  double y1) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_new_path(cr);
    shape(cr);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    // The context holds its own reference to the gradient, so ours can be released.
    cairo_pattern_destroy(gradient);
}

void tile(cairo_t* cr, const Shape& shape, eng::Color base, double y0, double y1, double shadow) {
    // A shadow of 0 skips this step; 5 gives an offset of 4 and a spread of 5.
    if (shadow > 0) softShadow(cr, shape, shadow * 0.8, shadow, 0.35);
    fillVertical(cr, shape, lighter(base, 0.18), darker(base, 0.06), y0, y1);
    cairo_new_path(cr);
    shape(cr);
    setColor(cr, darker(base, 0.25).withAlpha(0.55f));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void discTile(cairo_t* cr, double cx, double cy, double r, eng::Color base, double shadow) {
    tile(
        cr, [&](cairo_t* c) { circle(c, cx, cy, r); }, base, cy - r, cy + r, shadow);
}

void text(cairo_t* cr, std::string_view utf8, double cx, double cy, double size, eng::Color color,
          bool bold) {
    // cairo needs a terminated string, which a string_view does not promise.
    const std::string s(utf8);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Centres the visible ink, not the advance width. With a width of 20, a bearing of 2 and cx at
    // 50, the pen starts at 38 and the ink covers 40 to 60.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    setColor(cr, color);
    cairo_show_text(cr, s.c_str());
}

void emoji(cairo_t* cr, std::string_view utf8, double cx, double cy, double size) {
    const std::string s(utf8);
    cairo_select_font_face(cr, "Noto Color Emoji", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Stops on an empty glyph, which would otherwise leave a blank picture and a division by zero
    // below.
    if (e.width <= 0 || e.height <= 0)
        throw std::runtime_error("the emoji font has no glyph for " + s);
    // Scales the font so that the longer side of the ink comes to about size: 120 measured for a
    // size of 96 gives 0.8. The glyph is then measured again, as its extents have changed.
    const double fit = size / std::max(e.width, e.height);
    cairo_set_font_size(cr, size * fit);
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, s.c_str());
}

}  // namespace paint

namespace {

// cairo calls this repeatedly with successive pieces of the file; closure is the string that
// collects them.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string renderPng(double width, double height, const std::function<void(cairo_t*)>& draw) {
    const int w = static_cast<int>(std::lround(width * 2));
    const int h = static_cast<int>(std::lround(height * 2));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 2, 2);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    draw(cr);
    cairo_destroy(cr);
    std::string png;
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    // The status is checked after the surface is destroyed, so a failed encoding does not leak it.
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("a picture could not be encoded");
    return png;
}

}  // namespace ludo_assets
