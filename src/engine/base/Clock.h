// The one clock of the process. Everything in the engine and the game that needs "now"
// reads it, so timed behaviour can be driven by a manual clock in tests and in the
// deterministic mode instead of by the wall.
#pragma once

#include <cstdint>

namespace ve {

class Clock {
public:
    // Milliseconds since 1970 (wall mode) or the manual time (manual mode).
    static int64_t nowMs();
    // Seconds with sub-millisecond precision, same origin as nowMs().
    static double nowSeconds();

    // Manual mode: time only moves through advance()/set(). Entering it starts at the
    // current wall time unless a start is given, so dates stay plausible.
    static void useManual(int64_t startMs = -1);
    static void useWall();
    static bool isManual();

    // Only meaningful in manual mode; ignored (with no effect) in wall mode.
    static void advanceMs(double ms);
    static void advanceSeconds(double seconds);
    static void setMs(int64_t ms);
};

} // namespace ve
