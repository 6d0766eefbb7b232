// Plays an autoplay script in step with the frame loop. The loop calls frame(dt) once at the
// start of every frame, before the frame's input is dispatched; the runner sends what the
// script asks for in that frame to its target (touches in design points, keys, host answers,
// screenshots, quit). With a fixed frame time the run is the same every time.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/AutoplayScript.h"
#include "engine/platform/ShellTouch.h"

namespace ve {

class AutoplayTarget {
public:
    virtual ~AutoplayTarget() = default;
    virtual void autoplayTouches(ShellTouchPhase phase, const std::vector<ShellTouch>& touches) = 0;
    virtual void autoplayKey(const std::string& key) = 0; // "back" or "menu"
    virtual void autoplayAnswer(int answer) = 0;
    // Take a screenshot of this frame once it is drawn, as <name>.png in the output folder.
    virtual void autoplayShot(const std::string& name) = 0;
    virtual void autoplayQuit() = 0;
};

class AutoplayRunner {
public:
    // Distance of each finger from the centre of a twist, in design points.
    static constexpr float kTwistRadius = 100.0f;

    AutoplayRunner(AutoplayScript script, AutoplayTarget& target);

    // One frame that will last dt seconds of game time.
    void frame(float dt);
    bool isFinished() const { return m_next >= m_script.commands.size() && m_gesture == Gesture::None; }
    // Game time the runner has seen (sum of the frame times so far).
    double getTime() const { return m_time; }

private:
    enum class Gesture { None, Tap, Drag, Pinch, Twist, Wait };

    // Runs the command at m_next; false when the rest of this frame must wait.
    bool start(const AutoplayCommand& command);
    // Advances the gesture in progress; false while it still needs later frames.
    bool advanceGesture();
    std::vector<ShellTouch> gestureTouches(float progress) const;

    AutoplayScript m_script;
    AutoplayTarget& m_target;
    size_t m_next = 0;
    double m_time = 0;

    Gesture m_gesture = Gesture::None;
    const AutoplayCommand* m_current = nullptr;
    double m_startTime = 0;
    bool m_reachedEnd = false; // the gesture's last move was sent; it ends next frame
    bool m_pressed = false;
    ShellTouch m_pressPoint;
};

} // namespace ve
