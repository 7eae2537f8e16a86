/*
 * Single-precision vector with component-wise arithmetic and exact equality; it defines no
 * conversion to or from the double-precision Vec3.
 */
#pragma once

namespace eng {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    friend bool operator==(const Vector3&, const Vector3&) = default;
    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator*(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
};

}  // namespace eng
