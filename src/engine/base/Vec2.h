// A 2D point or vector in floats: positions, anchors, directions.
#pragma once

#include <cmath>

namespace ve {

// A plain pair of floats with value semantics: the arithmetic returns new vectors, and among the
// methods only set, normalize and the compound assignments change the object in place. Distances
// are lengths of a difference, and the angle between two vectors comes from their cross and dot
// products. Positive angles turn from the x axis towards the y axis.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;

    void set(float x_, float y_) {
        x = x_;
        y = y_;
    }
    bool isZero() const { return x == 0.0f && y == 0.0f; }

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    bool equals(const Vec2& o) const { return *this == o; }
    // Tests a box, not a circle: a difference of (3, 4) passes with tolerance 4 although the
    // distance is 5.
    bool fuzzyEquals(const Vec2& o, float tolerance) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }

    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root; compare it with a squared limit, such as 25 for a radius of 5.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector: (1, 0) with (0, 1) gives 1, and
    // swapped gives -1.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // Angle of the vector from the x axis, in radians (-pi, pi].
    float getAngle() const { return std::atan2(y, x); }
    // Signed angle from this vector to the other, in radians.
    float getAngle(const Vec2& o) const { return std::atan2(cross(o), dot(o)); }
    // The zero vector stays zero.
    Vec2 getNormalized() const {
        float len = length();
        // Dividing by a zero length would give NaN components.
        if (len == 0.0f) return *this;
        return {x / len, y / len};
    }
    void normalize() { *this = getNormalized(); }
    // A quarter turn counter-clockwise: (1, 0) becomes (0, 1).
    Vec2 getPerp() const { return {-y, x}; }
    Vec2 getMidpoint(const Vec2& o) const { return {(x + o.x) * 0.5f, (y + o.y) * 0.5f}; }
    // Rotated about the pivot by an angle in radians, counter-clockwise.
    Vec2 rotateByAngle(const Vec2& pivot, float radians) const {
        float c = std::cos(radians), s = std::sin(radians);
        // The turn applies to the offset from the pivot: (2, 1) about (1, 1) by pi/2 has offset
        // (1, 0), which turns to about (0, 1) and gives (1, 2).
        Vec2 d = *this - pivot;
        return pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    // t is not clamped: from (0, 0) to (10, 0), 0.5 gives (5, 0) and 1.5 overshoots to (15, 0).
    Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
};

inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

} // namespace ve
