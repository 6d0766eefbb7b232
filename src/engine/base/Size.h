// A width and height in floats (points of the design resolution unless said otherwise).
#pragma once

#include <cmath>

#include "engine/base/Vec2.h"

namespace ve {

// Holds a width and height as plain floats with component-wise arithmetic, and converts to and
// from Vec2 only when asked, so a point is not taken for an extent by accident.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

    static const Size ZERO;

    void setSize(float w, float h) {
        width = w;
        height = h;
    }
    Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    Size operator*(float s) const { return {width * s, height * s}; }
    Size operator/(float s) const { return {width / s, height / s}; }
    // Exact float comparison; computed sizes are better compared with fuzzyEquals.
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o) const { return *this == o; }
    // Each dimension is tested on its own and the limit is inclusive: 10 against 10.5 passes with
    // 0.5.
    bool fuzzyEquals(const Size& o, float tolerance) const {
        return std::fabs(width - o.width) <= tolerance && std::fabs(height - o.height) <= tolerance;
    }
    explicit operator Vec2() const { return {width, height}; }
};

} // namespace ve
