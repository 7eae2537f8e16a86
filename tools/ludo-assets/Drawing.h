#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace ludo_assets {

// What the drawn pictures share: Cairo with logical units (the PNG holds twice as many
// pixels, as every picture of the game does), colours as 0xRRGGBB.
namespace drawing {

constexpr double kPi = 3.14159265358979323846;
// Pixels per logical unit in a written picture.
constexpr int kScale = 2;

void color(cairo_t* cr, std::uint32_t rgb, double alpha = 1);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
// Text centred on (cx, baseline), bold, shrunk until it fits the width.
void centredText(cairo_t* cr, const std::string& text, double cx, double baseline, double size,
                 double maxWidth);

// Draws a picture of w x h logical units (origin top-left, y down) and writes it as
// <folder>/<name>.png at `scale` pixels a unit; throws SourceError when it cannot.
void writePicture(const std::filesystem::path& folder, const std::string& name, int w, int h,
                  const std::function<void(cairo_t*)>& draw, int scale = kScale);

// Gives back what Cairo and fontconfig keep for the fonts until the process ends (so that
// the leak checker sees nothing left); the next text is slower, nothing else changes.
void releaseFontCaches();

}  // namespace drawing
}  // namespace ludo_assets
