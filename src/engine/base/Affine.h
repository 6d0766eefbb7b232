// A 2D affine transform [a c tx; b d ty]: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace ve {

struct Mat4;

struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    constexpr Affine() = default;
    constexpr Affine(float a_, float b_, float c_, float d_, float tx_, float ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    static const Affine IDENTITY;

    static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise by an angle in radians (the mathematical sense).
    static Affine rotation(float radians);

    Vec2 applyToPoint(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Size applyToSize(const Size& s) const {
        return {a * s.width + c * s.height, b * s.width + d * s.height};
    }
    // Bounding box of the transformed rectangle.
    Rect applyToRect(const Rect& r) const;

    // This transform followed by the other.
    Affine then(const Affine& other) const;
    Affine inverse() const;
    bool isIdentity() const { return *this == IDENTITY; }
    bool operator==(const Affine& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
    bool operator!=(const Affine& o) const { return !(*this == o); }

    Mat4 toMat4() const;
    static Affine fromMat4(const Mat4& m);
};

} // namespace ve
