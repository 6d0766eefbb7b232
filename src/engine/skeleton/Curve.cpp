// Bézier easing: solve x(t) = fraction for t (Newton steps, falling back to bisection where the
// slope vanishes), then return y(t). x(t) is monotonic because x1 and x2 lie in [0, 1].
#include "engine/skeleton/Curve.h"

#include <cmath>

namespace ve {

namespace {

float bezier(float t, float p1, float p2) {
    float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

float bezierSlope(float t, float p1, float p2) {
    float u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

} // namespace

float Curve::apply(float fraction) const {
    if (fraction <= 0) return 0;
    if (fraction >= 1) return 1;
    if (kind == CurveKind::Linear) return fraction;
    if (kind == CurveKind::Stepped) return 0;
    float low = 0, high = 1, t = fraction;
    for (int i = 0; i < 30; ++i) {
        float x = bezier(t, x1, x2) - fraction;
        if (std::fabs(x) < 1e-6f) break;
        if (x > 0)
            high = t;
        else
            low = t;
        float slope = bezierSlope(t, x1, x2);
        float next = slope > 1e-6f ? t - x / slope : (low + high) / 2;
        t = (next <= low || next >= high) ? (low + high) / 2 : next;
    }
    return bezier(t, y1, y2);
}

} // namespace ve
