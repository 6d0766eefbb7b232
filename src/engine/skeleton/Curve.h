// How a value moves from one key to the next: straight, held until the next key, or along a
// cubic Bézier from (0, 0) to (1, 1) whose x is the fraction of time and y the fraction of value.
#pragma once

namespace ve {

enum class CurveKind { Linear, Stepped, Bezier };

struct Curve {
    CurveKind kind = CurveKind::Linear;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;

    // Fraction of the value change at a fraction (0..1) of the time between two keys.
    float apply(float fraction) const;
};

} // namespace ve
