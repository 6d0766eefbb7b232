#include "engine/platform/AutoplayRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace ve {

namespace {

// Frame times are floats: sixty of 1/60 s may sum to a hair under one second.
constexpr double kTimeSlack = 1e-4;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

AutoplayRunner::AutoplayRunner(AutoplayScript script, AutoplayTarget& target)
    : m_script(std::move(script)), m_target(target) {}

void AutoplayRunner::frame(float dt) {
    bool proceed = m_gesture == Gesture::None || advanceGesture();
    while (proceed && m_next < m_script.commands.size()) {
        const AutoplayCommand& command = m_script.commands[m_next++];
        proceed = start(command);
    }
    m_time += dt;
}

bool AutoplayRunner::start(const AutoplayCommand& command) {
    const std::vector<float>& n = command.numbers;
    m_current = &command;
    m_startTime = m_time;
    m_reachedEnd = false;
    switch (command.op) {
    case AutoplayOp::Wait:
        if (n[0] <= 0) return true;
        m_gesture = Gesture::Wait;
        return false;
    case AutoplayOp::Tap:
        m_target.autoplayTouches(ShellTouchPhase::Began, {ShellTouch{0, n[0], n[1]}});
        m_gesture = Gesture::Tap;
        return false;
    case AutoplayOp::Drag:
        m_gesture = Gesture::Drag;
        m_target.autoplayTouches(ShellTouchPhase::Began, gestureTouches(0));
        return false;
    case AutoplayOp::Pinch:
        m_gesture = Gesture::Pinch;
        m_target.autoplayTouches(ShellTouchPhase::Began, gestureTouches(0));
        return false;
    case AutoplayOp::Twist:
        m_gesture = Gesture::Twist;
        m_target.autoplayTouches(ShellTouchPhase::Began, gestureTouches(0));
        return false;
    case AutoplayOp::Press:
        m_pressed = true;
        m_pressPoint = ShellTouch{0, n[0], n[1]};
        m_target.autoplayTouches(ShellTouchPhase::Began, {m_pressPoint});
        return true;
    case AutoplayOp::Release:
        if (m_pressed) m_target.autoplayTouches(ShellTouchPhase::Ended, {m_pressPoint});
        m_pressed = false;
        return true;
    case AutoplayOp::Key:
        m_target.autoplayKey(command.text);
        return true;
    case AutoplayOp::Answer:
        m_target.autoplayAnswer(command.answer);
        return true;
    case AutoplayOp::Log:
        VE_LOGI("Autoplay", "%s", command.text.c_str());
        return true;
    case AutoplayOp::Shot:
        // The shot shows this frame; what follows acts from the next frame on.
        m_target.autoplayShot(command.text);
        return false;
    case AutoplayOp::Quit:
        m_next = m_script.commands.size();
        m_target.autoplayQuit();
        return false;
    }
    return true;
}

bool AutoplayRunner::advanceGesture() {
    const std::vector<float>& n = m_current->numbers;
    if (m_gesture == Gesture::Wait) {
        if (m_time + kTimeSlack < m_startTime + n[0]) return false;
        m_gesture = Gesture::None;
        return true;
    }
    if (m_gesture == Gesture::Tap) {
        m_target.autoplayTouches(ShellTouchPhase::Ended, {ShellTouch{0, n[0], n[1]}});
        m_gesture = Gesture::None;
        return true;
    }
    // Drag, pinch and twist move every frame until their duration is over, then lift the
    // fingers one frame later where the last move left them.
    if (m_reachedEnd) {
        m_target.autoplayTouches(ShellTouchPhase::Ended, gestureTouches(1));
        m_gesture = Gesture::None;
        return true;
    }
    const float duration = n[4];
    const double elapsed = m_time - m_startTime;
    float progress = 1;
    if (duration > 0 && elapsed + kTimeSlack < duration) progress = static_cast<float>(elapsed / duration);
    m_reachedEnd = progress >= 1;
    m_target.autoplayTouches(ShellTouchPhase::Moved, gestureTouches(progress));
    return false;
}

std::vector<ShellTouch> AutoplayRunner::gestureTouches(float progress) const {
    const std::vector<float>& n = m_current->numbers;
    switch (m_gesture) {
    case Gesture::Drag:
        return {ShellTouch{0, lerp(n[0], n[2], progress), lerp(n[1], n[3], progress)}};
    case Gesture::Pinch: {
        // Two fingers on a horizontal line through the centre, D apart.
        const float half = lerp(n[2], n[3], progress) / 2;
        return {ShellTouch{0, n[0] - half, n[1]}, ShellTouch{1, n[0] + half, n[1]}};
    }
    case Gesture::Twist: {
        // Two fingers opposite each other on a circle, the first at the angle (degrees,
        // counter-clockwise from the positive x axis).
        const float radians = lerp(n[2], n[3], progress) * 3.14159265358979f / 180.0f;
        const float dx = std::cos(radians) * kTwistRadius, dy = std::sin(radians) * kTwistRadius;
        return {ShellTouch{0, n[0] + dx, n[1] + dy}, ShellTouch{1, n[0] - dx, n[1] - dy}};
    }
    default:
        return {};
    }
}

} // namespace ve
