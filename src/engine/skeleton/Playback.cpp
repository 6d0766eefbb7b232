// Track time of a playback.
#include "engine/skeleton/Playback.h"

#include <cmath>

namespace ve {

// Sets a playback's track time and maps it to animation time by wrapping or clamping.
void Playback::setTrackTime(float time) {
    m_trackTime = time;
    m_lastTime = time;
    m_fresh = false;
}

float Playback::getAnimationTime() const {
    if (loop && animationEnd > 0) {
        float time = std::fmod(m_trackTime, animationEnd);
        // fmod keeps the sign: -0.5 with an end of 2 stays -0.5 and wraps to 1.5.
        return time < 0 ? time + animationEnd : time;
    }
    if (m_trackTime < 0) return 0;
    return m_trackTime > animationEnd ? animationEnd : m_trackTime;
}

} // namespace ve
