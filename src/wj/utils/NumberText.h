// Leading-number conversions with the C library's rules ("12ab" is 12, "ab" is 0, leading
// white space skipped), made safe: out-of-range values saturate instead of being undefined.
#pragma once

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

inline int leadingInt(const char* text) {
    if (!text) return 0;
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

inline double leadingDouble(const char* text) {
    if (!text) return 0.0;
    return std::strtod(text, nullptr);
}

inline float leadingFloat(const char* text) {
    double value = leadingDouble(text);
    if (std::isnan(value)) return static_cast<float>(value);
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
}
