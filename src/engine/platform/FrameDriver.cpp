#include "engine/platform/FrameDriver.h"

#include "engine/base/Clock.h"
#include "engine/platform/Director.h"

namespace ve {

void FrameDriver::step(float dt) {
    if (Clock::isManual()) Clock::advanceSeconds(dt);
    ++m_framesRun;
    m_timeRun += dt;
    Director::getInstance()->mainLoop(dt);
}

void FrameDriver::stepFrames(int n) {
    for (int i = 0; i < n; ++i) step(m_frameTime);
}

void FrameDriver::advance(double seconds) {
    // Spans that miss a whole number of frames by rounding only get no sliver frame.
    constexpr double kSliver = 1e-7;
    double left = seconds;
    while (left > kSliver) {
        float dt = left + kSliver >= m_frameTime ? m_frameTime : static_cast<float>(left);
        step(dt);
        left -= dt;
    }
}

} // namespace ve
