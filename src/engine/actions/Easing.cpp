/*
 * Computes eased progress from linear progress with functions that keep no state. Out curves
 * mostly shift t by -1 and lift the result by 1, and in-out curves double t and join two
 * half-height pieces at 0.5. tweenTo selects a curve by number and takes its extra values from a
 * list, falling back to defaults when the list is too short.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace ve {
namespace easing {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2;
constexpr float kBackOvershoot = 1.70158f;
} // namespace

float linear(float t) { return t; }

float sineIn(float t) { return 1 - std::cos(t * kHalfPi); }
float sineOut(float t) { return std::sin(t * kHalfPi); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

float quadIn(float t) { return t * t; }
float quadOut(float t) { return -t * (t - 2); }
float quadInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t;
    t -= 1;
    return -0.5f * (t * (t - 2) - 1);
}

float cubicIn(float t) { return t * t * t; }
// After the shift t lies in [-1, 0], so its cube is negative and adding 1 brings it into [0, 1]:
// 0.5 gives 0.875.
float cubicOut(float t) {
    t -= 1;
    return t * t * t + 1;
}
float cubicInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t + 2);
}

float quartIn(float t) { return t * t * t * t; }
// An even power loses the sign of the shifted t, hence the negation that the cubic and quintic
// versions do not need.
float quartOut(float t) {
    t -= 1;
    return -(t * t * t * t - 1);
}
float quartInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t * t;
    t -= 2;
    return -0.5f * (t * t * t * t - 2);
}

float quintIn(float t) { return t * t * t * t * t; }
float quintOut(float t) {
    t -= 1;
    return t * t * t * t * t + 1;
}
float quintInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t * t * t + 2);
}

// The power alone would give 2^-10, about 0.001, at t = 0, so the start is set exactly; expoOut
// does the same for its end.
float expoIn(float t) { return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float expoOut(float t) { return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float expoInOut(float t) {
    if (t == 0 || t == 1) return t;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

// The root is real only for t in [-1, 1]; beyond that the result is NaN. For example, 0.6 gives 1
// - 0.8 = 0.2.
float circIn(float t) { return 1 - std::sqrt(1 - t * t); }
float circOut(float t) {
    t -= 1;
    return std::sqrt(1 - t * t);
}
float circInOut(float t) {
    t *= 2;
    if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
    t -= 2;
    return 0.5f * (std::sqrt(1 - t * t) + 1);
}

float elasticIn(float t, float period) {
    if (t == 0 || t == 1) return t;
    if (!(period > 0)) period = 0.3f; // a zero period has no wave
    // A quarter period is a phase of pi/2, so as t nears 1 the sine nears -1 and the negated
    // product nears 1, meeting the exact end value without a jump.
    float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}
float elasticOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    if (!(period > 0)) period = 0.3f; // a zero period has no wave
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}
float elasticInOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    if (!(period > 0)) period = 0.3f; // a zero period has no wave
    float s = period / 4;
    // Now t runs from -1 to 1, and at 0 both branches give 0.5.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) * 0.5f + 1;
}

// Negative until t is about 0.63, with its lowest value near -0.1 at about 0.42.
float backIn(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }
float backOut(float t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}
float backInOut(float t) {
    // Each half is scaled by 0.5, which would halve the overshoot; the larger factor keeps it at
    // about 0.1.
    const float s = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

// Four parabolas of equal steepness. Each later one is centred by the subtraction and lifted so
// that its edges reach 1: t = 0.5 is about 0.045 from the second centre and gives 0.0156 + 0.75 =
// 0.7656.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// Bounce out with both time and value flipped: 0.5 gives 1 - 0.7656 = 0.2344.
float bounceIn(float t) { return 1 - bounceOut(1 - t); }
float bounceInOut(float t) {
    if (t < 0.5f) return bounceIn(t * 2) * 0.5f;
    return bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}

float rateIn(float t, float rate) { return std::pow(t, rate); }
// The inverse of rateIn for the same rate: with rate 2, 0.5 goes to 0.25 there and 0.25 goes back
// to 0.5 here. The rate must not be 0.
float rateOut(float t, float rate) { return std::pow(t, 1 / rate); }
float rateInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1 - 0.5f * std::pow(2 - t, rate);
}

float bezier(float t, float p0, float p1, float p2, float p3) {
    float u = 1 - t;
    return u * u * u * p0 + 3 * t * u * u * p1 + 3 * t * t * u * p2 + t * t * t * p3;
}

float tweenTo(float t, int type, const std::vector<float>& params) {
    switch (type) {
    case -1:
        if (params.size() < 8) return t;
        // The even indexes, the x values, are not used, so they have no effect on timing.
        return bezier(t, params[1], params[3], params[5], params[7]);
    case 0: return linear(t);
    case 1: return sineIn(t);
    case 2: return sineOut(t);
    case 3: return sineInOut(t);
    case 4: return quadIn(t);
    case 5: return quadOut(t);
    case 6: return quadInOut(t);
    case 7: return cubicIn(t);
    case 8: return cubicOut(t);
    case 9: return cubicInOut(t);
    case 10: return quartIn(t);
    case 11: return quartOut(t);
    case 12: return quartInOut(t);
    case 13: return quintIn(t);
    case 14: return quintOut(t);
    case 15: return quintInOut(t);
    case 16: return expoIn(t);
    case 17: return expoOut(t);
    case 18: return expoInOut(t);
    case 19: return circIn(t);
    case 20: return circOut(t);
    case 21: return circInOut(t);
    // A period of 0 or less in params[0] is replaced by 0.3 inside the elastic functions.
    case 22: return elasticIn(t, params.empty() ? 0.3f : params[0]);
    case 23: return elasticOut(t, params.empty() ? 0.3f : params[0]);
    case 24: return elasticInOut(t, params.empty() ? 0.3f : params[0]);
    case 25: return backIn(t);
    case 26: return backOut(t);
    case 27: return backInOut(t);
    case 28: return bounceIn(t);
    case 29: return bounceOut(t);
    case 30: return bounceInOut(t);
    default: return sineInOut(t);
    }
}

} // namespace easing
} // namespace ve
