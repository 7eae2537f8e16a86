/*
 * Double-precision vector arithmetic for placing, sizing and turning objects. The binary operators
 * return new values and += alone writes to its operand; lerp and distance are built on them.
 */
#pragma once

#include <cmath>

namespace eng {

// Positions, scales and Euler angles (degrees).
struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;

    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
    friend constexpr Vec3 operator*(double k, Vec3 a) { return a * k; }
    // Exact comparison without a tolerance, so two results that differ by rounding alone are
    // unequal.
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }

    // Component-wise product and quotient (a zero divisor gives zero, not infinity).
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // The components are tested one by one: (6, 4, 2) over (2, 0, 4) gives (3, 0, 0.5).
    static constexpr Vec3 unscale(Vec3 a, Vec3 b) {
        return {b.x == 0 ? 0 : a.x / b.x, b.y == 0 ? 0 : a.y / b.y, b.z == 0 ? 0 : a.z / b.z};
    }
    // t is not clamped: from 0 to 10 a t of 1.2 gives 12, so an overshooting ease runs past the
    // end.
    static constexpr Vec3 lerp(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }
    static double distance(Vec3 a, Vec3 b) { return (b - a).length(); }

    double length() const { return std::sqrt(x * x + y * y + z * z); }
};

}  // namespace eng
