// One finger on the screen, in world coordinates (design points, origin bottom-left).
// The director keeps one per finger from touch-down to touch-up; it is a plain value so
// a handler may keep a copy.
#pragma once

#include "engine/base/Vec2.h"

namespace ve {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// A finger as the shell reports it, in design points.
struct TouchInput {
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
};

class Touch {
public:
    Touch() = default;
    Touch(int id, const Vec2& location) { setTouchInfo(id, location); }

    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    // Where the finger was at the previous event of this touch (the start at the first).
    Vec2 getPreviousLocation() const { return m_previousLocation; }
    Vec2 getStartLocation() const { return m_startLocation; }
    Vec2 getDelta() const { return m_location - m_previousLocation; }

    // The first call starts the touch; later calls move it.
    void setTouchInfo(int id, const Vec2& location) {
        m_id = id;
        if (!m_started) {
            m_started = true;
            m_startLocation = m_previousLocation = m_location = location;
            return;
        }
        m_previousLocation = m_location;
        m_location = location;
    }

private:
    int m_id = 0;
    bool m_started = false;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

} // namespace ve
