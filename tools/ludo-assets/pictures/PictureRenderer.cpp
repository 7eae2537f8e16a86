/*
 * Renders catalog entries to PNG bytes on a small pool of threads and can paste the results into
 * one sheet. Workers take indexes from a shared counter and write to the slot of the same index,
 * so the output order does not depend on which thread finishes first. The sheet decodes those PNG
 * bytes instead of drawing the pictures again, so it needs the result of render.
 */
#include "tools/ludo-assets/pictures/PictureRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

#include <fontconfig/fontconfig.h>

#include "tools/ludo-assets/pictures/Painter.h"

namespace ludo_assets {

std::vector<PictureRenderer::Rendered> PictureRenderer::render(const PictureCatalog& catalog) {
    const auto& pictures = catalog.pictures();
    // Sized before the threads start: workers assign to separate elements without a lock, which
    // would break if the vector could grow.
    std::vector<Rendered> out(pictures.size());
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        // The atomic increment gives an index to one worker alone; a value past the end just stops
        // that worker.
        for (std::size_t i = next++; i < pictures.size(); i = next++) {
            const auto& p = pictures[i];
            try {
                out[i] = {p.name, p.width, p.height,
                          renderPng(p.width, p.height,
                                    [&p](cairo_t* cr) { p.draw(cr, p.width, p.height); })};
            } catch (...) {
                // An exception leaving a thread function would end the process, so the first one
                // is kept for the caller and the worker goes on with the next picture.
                std::lock_guard lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0, which max lifts to 1. With 16 cores the cap gives 8:
    // seven pool threads plus the caller.
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // After the joins no worker is left, so failure and out can be read without the lock.
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
    return out;
}

void PictureRenderer::releaseCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

namespace {

struct PngSource {
    const std::string* bytes;
    std::size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* source = static_cast<PngSource*>(closure);
    // Subtracting keeps the test free of overflow, as at never passes the size.
    if (source->bytes->size() - source->at < length) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(source->bytes->data() + source->at, length, data);
    source->at += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string PictureRenderer::contactSheet(const std::vector<Rendered>& pictures) {
    constexpr double kCell = 120, kLabel = 18;
    constexpr int kColumns = 12;
    // Rounds up: 13 pictures give (13 + 11) / 12 = 2 rows.
    const int rows = static_cast<int>((pictures.size() + kColumns - 1) / kColumns);
    return renderPng(kColumns * kCell, rows * (kCell + kLabel), [&](cairo_t* cr) {
        // A checked backdrop shows which parts of a picture are transparent.
        cairo_set_source_rgb(cr, 0.55, 0.57, 0.62);
        cairo_paint(cr);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const double x = (i % kColumns) * kCell, y = (i / kColumns) * (kCell + kLabel);
            cairo_rectangle(cr, x + 2, y + 2, kCell - 4, kCell - 4);
            cairo_set_source_rgb(cr, (i % 2) ? 0.62 : 0.66, 0.66, 0.7);
            cairo_fill(cr);
            PngSource source{&pictures[i].png};
            cairo_surface_t* image = cairo_image_surface_create_from_png_stream(readPng, &source);
            // The PNGs are taken to hold two pixels per logical unit. A 60 by 80 picture gets
            // min(112/120, 112/160) = 0.7 and covers 84 by 112 of its cell.
            const double scale = std::min((kCell - 8) / (pictures[i].width * 2),
                                          (kCell - 8) / (pictures[i].height * 2));
            cairo_save(cr);
            cairo_translate(cr, x + kCell / 2 - pictures[i].width * scale,
                            y + kCell / 2 - pictures[i].height * scale);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(image);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 10);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_move_to(cr, x + 4, y + kCell + 12);
            cairo_show_text(cr, pictures[i].name.c_str());
        }
    });
}

}  // namespace ludo_assets
