// A 4x4 transform in column-major order (m[12], m[13], m[14] hold the translation), the
// form the graphics library takes. The scene graph only uses its 2D part, but the
// renderer's projection needs the full matrix.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"

namespace ve {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Mat4() = default;
    // Values in column-major order.
    explicit Mat4(const float values[16]);

    static const Mat4 IDENTITY;

    static Mat4 translation(float x, float y, float z = 0.0f);
    static Mat4 scale(float sx, float sy, float sz = 1.0f);
    // About the z axis, counter-clockwise, radians.
    static Mat4 rotationZ(float radians);
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);

    // a * b: b is applied first, then a.
    static Mat4 multiply(const Mat4& a, const Mat4& b);
    Mat4 operator*(const Mat4& other) const { return multiply(*this, other); }

    Vec3 transformPoint(const Vec3& p) const;
    Vec2 transformPoint(const Vec2& p) const;
    // Without translation.
    Vec3 transformVector(const Vec3& v) const;

    // The inverse; a singular matrix yields the identity (and false from tryInverse).
    Mat4 inverse() const;
    bool tryInverse(Mat4& out) const;
    bool isIdentity() const;
    bool operator==(const Mat4& o) const;
    bool operator!=(const Mat4& o) const { return !(*this == o); }
    bool fuzzyEquals(const Mat4& o, float tolerance) const;
};

} // namespace ve
