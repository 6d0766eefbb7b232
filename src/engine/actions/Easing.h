// Easing curves: functions of progress t in [0, 1] with f(0) = 0 and f(1) = 1 (elastic
// and back overshoot in between). The formulas are the standard ones (Penner's); the
// tween types number them the way layout timelines do:
//   -1 custom cubic Bézier, 0 linear, then in threes (in, out, in-out): 1-3 sine,
//   4-6 quadratic, 7-9 cubic, 10-12 quartic, 13-15 quintic, 16-18 exponential,
//   19-21 circular, 22-24 elastic, 25-27 back, 28-30 bounce; any other number is sine
//   in-out.
#pragma once

#include <vector>

namespace ve {
namespace easing {

float linear(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float quartIn(float t);
float quartOut(float t);
float quartInOut(float t);
float quintIn(float t);
float quintOut(float t);
float quintInOut(float t);
float expoIn(float t);
float expoOut(float t);
float expoInOut(float t);
float circIn(float t);
float circOut(float t);
float circInOut(float t);
float elasticIn(float t, float period = 0.3f);
float elasticOut(float t, float period = 0.3f);
float elasticInOut(float t, float period = 0.3f);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
// t^rate; t^(1/rate); in-out made of the two halves of t^rate.
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);
// The cubic Bézier through p0..p3 at parameter t (a 1-D curve).
float bezier(float t, float p0, float p1, float p2, float p3);

// A tween type as numbered above. params: elastic takes its period from params[0]
// (0.3 without); the custom curve takes the values at indexes 1, 3, 5 and 7 (the y values
// of four x/y pairs) and is linear without all eight.
float tweenTo(float t, int type, const std::vector<float>& params);

} // namespace easing
} // namespace ve
