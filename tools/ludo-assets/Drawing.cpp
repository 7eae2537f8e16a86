/*
 * Small Cairo helpers for building paths, setting colours and fitting text, plus a function that
 * runs a drawing callback on a fresh surface and saves the result as PNG. The path helpers only
 * add to the current path; the caller fills or strokes it.
 */
#include "tools/ludo-assets/Drawing.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "tools/ludo-assets/SourceError.h"

namespace ludo_assets::drawing {

void color(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                          (rgb & 0xff) / 255.0, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Cairo joins an arc to the current point with a line, so a fresh sub-path keeps earlier
    // drawing out of the outline. The same joining supplies the straight sides between the
    // corners.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
}

void centredText(cairo_t* cr, const std::string& text, double cx, double baseline, double size,
                 double maxWidth) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_text_extents_t extents;
    // Each pass shrinks by 8% (20, 18.4, 16.9...); below 8 the text is drawn even if still too
    // wide.
    for (;; size *= 0.92) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &extents);
        if (extents.x_advance <= maxWidth || size < 8) break;
    }
    cairo_move_to(cr, cx - extents.x_advance / 2, baseline);
    cairo_show_text(cr, text.c_str());
}

void writePicture(const std::filesystem::path& folder, const std::string& name, int w, int h,
                  const std::function<void(cairo_t*)>& draw, int scale) {
    const std::filesystem::path file = folder / (name + ".png");
    // The name may itself contain folders, so the parent of the whole path is created.
    std::filesystem::create_directories(file.parent_path());
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * scale, h * scale),
        &cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                          &cairo_destroy);
    cairo_scale(cr.get(), scale, scale);
    draw(cr.get());
    // Cairo errors stick to the context, so one check covers the whole callback.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_write_to_png(surface.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw SourceError(file.string() + ": the picture cannot be drawn or written");
    }
}

void releaseFontCaches() {
    // Cairo's font caches hold fontconfig objects, so they go before fontconfig shuts down. No
    // Cairo object may be alive here.
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace ludo_assets::drawing
