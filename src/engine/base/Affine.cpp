/*
 * Builds, combines, inverts and converts 2D transforms on the header's six numbers. The formulas
 * treat points as column vectors, and the Mat4 conversions use the matching column-major places,
 * with translation in elements 12 and 13.
 */
#include "engine/base/Affine.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mat4.h"

namespace ve {

const Affine Affine::IDENTITY(1, 0, 0, 1, 0, 0);

Affine Affine::rotation(float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Rect Affine::applyToRect(const Rect& r) const {
    // Under rotation any corner may be the extreme one, so all four are mapped.
    Vec2 corners[4] = {applyToPoint({r.getMinX(), r.getMinY()}), applyToPoint({r.getMaxX(), r.getMinY()}),
                       applyToPoint({r.getMinX(), r.getMaxY()}), applyToPoint({r.getMaxX(), r.getMaxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Order matters: scale(2, 2) then translation(3, 0) takes x = 1 to 5, the other way round to 8.
Affine Affine::then(const Affine& o) const {
    return {a * o.a + b * o.c,       a * o.b + b * o.d,       c * o.a + d * o.c,
            c * o.b + d * o.d,       tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; callers get IDENTITY, with no other sign
    // of it.
    if (det == 0.0f) return IDENTITY;
    float k = 1.0f / det;
    return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

Mat4 Affine::toMat4() const {
    Mat4 r;
    r.m[0] = a;
    r.m[1] = b;
    r.m[4] = c;
    r.m[5] = d;
    r.m[12] = tx;
    r.m[13] = ty;
    return r;
}

Affine Affine::fromMat4(const Mat4& m) { return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]}; }

} // namespace ve
