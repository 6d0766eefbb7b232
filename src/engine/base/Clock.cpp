#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>

namespace ve {

namespace {
std::atomic<bool> g_manual{false};
// Manual time is kept in nanoseconds so steps of 1/60 s drift by nanoseconds per second,
// never by whole milliseconds.
std::atomic<int64_t> g_manualNs{0};

int64_t wallNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t currentNs() { return g_manual ? g_manualNs.load() : wallNs(); }
} // namespace

int64_t Clock::nowMs() { return currentNs() / 1'000'000; }

double Clock::nowSeconds() { return static_cast<double>(currentNs()) / 1e9; }

void Clock::useManual(int64_t startMs) {
    g_manualNs = startMs >= 0 ? startMs * 1'000'000 : wallNs();
    g_manual = true;
}

void Clock::useWall() { g_manual = false; }

bool Clock::isManual() { return g_manual; }

void Clock::advanceMs(double ms) {
    if (g_manual) g_manualNs += static_cast<int64_t>(ms * 1e6 + (ms >= 0 ? 0.5 : -0.5));
}

void Clock::advanceSeconds(double seconds) { advanceMs(seconds * 1000.0); }

void Clock::setMs(int64_t ms) {
    if (g_manual) g_manualNs = ms * 1'000'000;
}

} // namespace ve
