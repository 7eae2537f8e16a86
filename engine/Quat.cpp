#include "engine/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

Quat axisAngle(double ax, double ay, double az, double degrees) {
    const double half = degrees * kRadians / 2;
    const double s = std::sin(half);
    return {std::cos(half), ax * s, ay * s, az * s};
}

}  // namespace

Quat operator*(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quat Quat::euler(Vec3 d) {
    return axisAngle(0, 1, 0, d.y) * axisAngle(1, 0, 0, d.x) * axisAngle(0, 0, 1, d.z);
}

Vec3 Quat::rotate(Vec3 v) const {
    // Most objects are not turned. For the exact identity (all zeros positive) the full
    // product below gives v itself, except that -0 comes out as +0 and a value that is not
    // finite poisons everything; the shortcut gives those same bits.
    if (w == 1 && !std::signbit(x) && !std::signbit(y) && !std::signbit(z) && x == 0 && y == 0 &&
        z == 0 && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
        return {v.x + 0.0, v.y + 0.0, v.z + 0.0};
    const Quat p{0, v.x, v.y, v.z};
    const Quat r = *this * p * inverse();
    return {r.x, r.y, r.z};
}

Vec3 Quat::toEuler() const {
    // Matrix entries of R = Ry * Rx * Rz that isolate each angle.
    const double m02 = 2 * (x * z + w * y);
    const double m12 = 2 * (y * z - w * x);
    const double m22 = 1 - 2 * (x * x + y * y);
    const double m10 = 2 * (x * y + w * z);
    const double m11 = 1 - 2 * (x * x + z * z);
    const double m00 = 1 - 2 * (y * y + z * z);
    const double m20 = 2 * (x * z - w * y);
    const double sx = std::clamp(-m12, -1.0, 1.0);
    Vec3 out;
    out.x = std::asin(sx);
    if (std::abs(sx) < 0.9999999) {
        out.y = std::atan2(m02, m22);
        out.z = std::atan2(m10, m11);
    } else {
        out.y = std::atan2(-m20, m00);
        out.z = 0;
    }
    return out * (1 / kRadians);
}

}  // namespace eng
