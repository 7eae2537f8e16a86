#pragma once

#include <cmath>
#include <numbers>

#include "engine/Vec2.h"

namespace app {

// A 2D affine map of the canvas plane: p' = (a x + c y + tx, b x + d y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotate(double degrees) {
        const double r = degrees * std::numbers::pi / 180;
        const double cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    eng::Vec2 apply(eng::Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The local point that maps to `p`; the origin for a degenerate map.
    eng::Vec2 invert(eng::Vec2 p) const {
        const double det = a * d - b * c;
        if (det == 0) return {};
        const double x = p.x - tx, y = p.y - ty;
        return {(d * x - c * y) / det, (-b * x + a * y) / det};
    }
    // Turn of the x axis, degrees.
    double angle() const { return std::atan2(b, a) * 180 / std::numbers::pi; }
    eng::Vec2 axisScale() const { return {std::hypot(a, b), std::hypot(c, d)}; }

    friend Affine operator*(const Affine& m, const Affine& n) {
        return {m.a * n.a + m.c * n.b,          m.b * n.a + m.d * n.b,
                m.a * n.c + m.c * n.d,          m.b * n.c + m.d * n.d,
                m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
};

}  // namespace app
