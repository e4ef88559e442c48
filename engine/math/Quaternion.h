// Rotations. Euler convention: angles in degrees, applied about z first, then x, then y
// (q = qy * qx * qz), the order designers of 2D-and-a-bit scenes expect for their z spins.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    // Rotation whose forward (+z) looks along `forward` with `up` as near to +y as it can.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
    // Normalised linear interpolation; t is not clamped (eased curves may overshoot).
    static Quaternion NlerpUnclamped(Quaternion a, Quaternion b, float t);
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);  // degrees between two rotations

    Quaternion Normalized() const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }  // for unit quaternions
    Vector3 EulerAngles() const;                             // degrees in [0, 360)
    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
