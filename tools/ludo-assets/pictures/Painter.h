#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Color.h"

namespace ludo_assets {

// Drawing helpers shared by the picture families: one flat, soft-shadowed look. All sizes
// are logical pixels; the surface underneath is twice as large.
namespace paint {

using Shape = std::function<void(cairo_t*)>;

void setColor(cairo_t* cr, eng::Color color);
eng::Color mix(eng::Color a, eng::Color b, double t);
eng::Color lighter(eng::Color c, double t);
eng::Color darker(eng::Color c, double t);
eng::Color hex(unsigned rgb, float alpha = 1);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
// A closed polygon through the points, each given as fractions of (w, h).
void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points, double w,
             double h);
// A five-pointed star centred at (cx, cy).
void star(cairo_t* cr, double cx, double cy, double outer, double inner);

// A blurred, offset shadow of the shape (drawn as widening translucent rings).
void softShadow(cairo_t* cr, const Shape& shape, double dy, double spread, double alpha);
// Fills the current shape with a top-to-bottom gradient between the two colours.
void fillVertical(cairo_t* cr, const Shape& shape, eng::Color top, eng::Color bottom, double y0,
                  double y1);
// A flat filled shape with a soft shadow, a gentle top light and a thin darker rim.
void tile(cairo_t* cr, const Shape& shape, eng::Color base, double y0, double y1,
          double shadow = 3);

// tile() of a circle.
void discTile(cairo_t* cr, double cx, double cy, double r, eng::Color base, double shadow);

// Text centred on (cx, cy) in DejaVu Sans.
void text(cairo_t* cr, std::string_view utf8, double cx, double cy, double size, eng::Color color,
          bool bold = true);
// A colour emoji glyph from the emoji font, centred and fitted into the square.
void emoji(cairo_t* cr, std::string_view utf8, double cx, double cy, double size);

}  // namespace paint

// Renders a drawing into a PNG at twice the logical size.
std::string renderPng(double width, double height, const std::function<void(cairo_t*)>& draw);

}  // namespace ludo_assets
