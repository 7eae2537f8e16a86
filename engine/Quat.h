#pragma once

#include "engine/Vec3.h"

namespace eng {

// A rotation. Euler angles are degrees applied about z, then x, then y.
struct Quat {
    double w = 1;
    double x = 0;
    double y = 0;
    double z = 0;

    static Quat euler(Vec3 degrees);
    // Angles in (-180, 180]; a round trip through euler() gives the same rotation.
    Vec3 toEuler() const;
    Quat inverse() const { return {w, -x, -y, -z}; }
    Vec3 rotate(Vec3 v) const;

    friend Quat operator*(Quat a, Quat b);
};

}  // namespace eng
